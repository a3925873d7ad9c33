// libFuzzer target: any bytes, as a drawing list message applied to a short
// last list, are refused with DrawListMessageError or give a list that comes
// back the same through the encoder, whole and as the changes to the last.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "display/artwork_catalogue.h"
#include "display/draw_list_message.h"

namespace {

const mfi::DrawList& lastList() {
  static const mfi::DrawList last{{mfi::ClearOp{0xFFFFFFFFu}, mfi::BeginOp{}, mfi::SmoothingOp{true},
                                   mfi::SpriteOp{mfi::Sprite{&mfi::CatalogueEntry("Ball")}}, mfi::EndOp{}}};
  return last;
}

std::basic_string_view<std::uint8_t> bytes(const mfi::DrawListMessage& message) {
  return {message.data(), message.size()};
}

// Equal, where NaN fields count as equal to themselves: compared through their encoding.
bool sameList(const mfi::DrawList& a, const mfi::DrawList& b) {
  return mfi::EncodeWholeList(a) == mfi::EncodeWholeList(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mfi::DrawList list;
  try {
    list = mfi::ApplyDrawListMessage({data, size}, lastList());
  } catch (const mfi::DrawListMessageError&) {
    return 0;
  }
  if (!sameList(mfi::ApplyDrawListMessage(bytes(mfi::EncodeWholeList(list)), {}), list)) std::abort();
  if (!sameList(mfi::ApplyDrawListMessage(bytes(mfi::EncodeNextList(lastList(), list)), lastList()), list)) {
    std::abort();
  }
  return 0;
}
