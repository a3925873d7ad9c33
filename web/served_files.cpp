/*
 * Keeps the served files in memory by path, each with a tag computed from its content when added.
 * addFromFile() reads a file and passes it to add(), and leaves the table as it was when it
 * returns a reason. find() only looks up the table, so requests cause no disk access.
 */
#include "web/served_files.h"

#include <fstream>
#include <iterator>

namespace mfi {

namespace {

// 64-bit FNV-1a: a tag needs only to change when the content does.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::string EntityTagOf(std::string_view content) {
  std::uint64_t hash = kFnvOffset;
  for (char c : content) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits of
    // the hash where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string tag = "\"";
  // Takes four bits at a time from the top, shifts 60 down to 0: always 16 digits, leading zeros
  // included.
  for (int shift = 60; shift >= 0; shift -= 4) tag += kHexDigits[(hash >> shift) & 0xF];
  return tag + "\"";
}

}  // namespace

void ServedFiles::add(std::string path, std::string contentType, std::string content, Caching caching) {
  // The tag must be computed before content is moved into the table.
  std::string tag = EntityTagOf(content);
  files_.insert_or_assign(std::move(path), ServedFile{std::move(contentType), std::move(content), caching, std::move(tag)});
}

std::optional<std::string> ServedFiles::addFromFile(std::string path, std::string contentType,
                                                    const std::filesystem::path& source, Caching caching) {
  std::ifstream file(source, std::ios::binary);
  if (!file) return "cannot open " + source.string();
  std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return "cannot read " + source.string();
  add(std::move(path), std::move(contentType), std::move(content), caching);
  return std::nullopt;
}

const ServedFile* ServedFiles::find(std::string_view target) const {
  // "/view.json?a=1" is looked up as "/view.json"; without a '?' find gives npos, and substr keeps
  // the whole target.
  const std::string_view path = target.substr(0, target.find('?'));
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

}  // namespace mfi
