#pragma once

#include <cstddef>

class Image;

// One budget for the pixels of every picture decoded when drawn (downloaded
// pictures, bundle and cache files): whatever views show them, all their decoded
// sizes together stay within it, the pictures drawn least recently letting go of
// theirs first (they decode again when next drawn). Pictures made from pixels, with
// nothing to decode them from again, are not in it.
namespace DecodedPictureBudget {

constexpr std::size_t kDefaultBytes = 48u << 20;

void setBytes(std::size_t bytes);
std::size_t bytes();
// The bytes held now by the pictures in the budget.
std::size_t heldBytes();

// The image was drawn and holds this many decoded bytes now; past the budget, the
// images drawn least recently (never this one) let go of theirs. Called without
// the image's own lock held.
void drawn(const Image& image, std::size_t held);
// The image is gone or holds nothing any more.
void forget(const Image& image);

}  // namespace DecodedPictureBudget
