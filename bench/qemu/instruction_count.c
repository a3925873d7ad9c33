// A plugin for qemu-user (Debian's qemu-user, QEMU 7.2) that counts the
// guest instructions a program executes and prints the total on standard
// error when the program ends: the arm64 side of the instructions a frame
// costs, where valgrind cannot run (bench/programs/render_instructions.sh).
// Each translated block adds its length to the count whenever it runs.
//
// Debian ships no qemu-plugin.h, so the few parts of QEMU's plugin
// interface (version 1) used here are declared below as QEMU 7.2 defines
// them; QEMU refuses a plugin whose version it does not support.
#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t;
struct qemu_plugin_tb;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);

#define EXPORTED __attribute__((visibility("default")))

EXPORTED int qemu_plugin_version = 1;

// One count for all threads, as callgrind's total is. Qt draws large
// pictures on several threads at once, so every addition is atomic (QEMU
// 7.2's inline addition is not, and lost some).
static uint64_t executed_instructions;

static void AddBlock(unsigned int thread, void* block_instructions) {
  (void)thread;
  __atomic_fetch_add(&executed_instructions, (uint64_t)(uintptr_t)block_instructions, __ATOMIC_RELAXED);
}

static void CountBlockWhenItRuns(qemu_plugin_id_t id, struct qemu_plugin_tb* block) {
  (void)id;
  qemu_plugin_register_vcpu_tb_exec_cb(block, AddBlock, QEMU_PLUGIN_CB_NO_REGS,
                                       (void*)(uintptr_t)qemu_plugin_tb_n_insns(block));
}

static void PrintCount(qemu_plugin_id_t id, void* userdata) {
  (void)id;
  (void)userdata;
  fprintf(stderr, "instructions: %" PRIu64 "\n", executed_instructions);
}

EXPORTED int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv) {
  (void)info;
  (void)argc;
  (void)argv;
  qemu_plugin_register_vcpu_tb_trans_cb(id, CountBlockWhenItRuns);
  qemu_plugin_register_atexit_cb(id, PrintCount, NULL);
  return 0;
}
