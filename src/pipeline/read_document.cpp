/*
 * Gets the whole input into a document buffer by one of two routes. When the stream is a regular
 * file with bytes left, its remaining length sizes the document, which is filled directly.
 * Otherwise, or when that buffer turns out full, the bytes gather in a growing buffer and are
 * copied once into a document of exact size. The limit and the stream's error flag are checked on
 * both routes before a document is returned.
 */
#include "pipeline/read_document.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane::pipeline {
namespace {

/// Reads `in` to `bytes` until it ends or `capacity` bytes are there; `size`
/// is how many there are.
void readUpTo(std::FILE* in, char* bytes, std::size_t capacity, std::size_t& size) {
  // A short read is not the end, so reading goes on from `size`, which the caller keeps between
  // calls. A count of 0 means end or failure alike: checkRead tells them apart.
  while (size < capacity) {
    const std::size_t n = std::fread(bytes + size, 1, capacity - size, in);
    if (n == 0) break;
    size += n;
  }
}

void checkRead(std::FILE* in) {
  if (std::ferror(in)) throw std::runtime_error("read failed");
}

}  // namespace

void checkDocumentLength(std::uint64_t characters, std::uint64_t limit) {
  if (characters > limit) throw Fatal(messages::documentTooLarge(limit));
}

Latin1Document readLatin1Document(std::FILE* in, std::uint64_t limit) {
  // One byte more than the limit shows that the document is too large.
  const std::uint64_t enough = limit + 1;
  Bytes bytes;
  std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(1 << 16, enough));
  struct stat status;
  const int descriptor = fileno(in);
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    // Only what lies beyond the current offset counts. At offset 0, an empty file takes the
    // growing route.
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at >= 0 && status.st_size > at) {
      const auto length = static_cast<std::uint64_t>(status.st_size - at);
      checkDocumentLength(length, limit);
      // One byte more than the file holds shows that it ends there.
      Latin1Document document(static_cast<std::size_t>(length) + 1);
      readUpTo(in, document.bytes(), document.capacity(), document.size);
      checkRead(in);
      // A 10-byte file gets 11 bytes of room: 10 read means it ended, 11 that it grew, and reading
      // goes on in room for 22.
      if (document.size < document.capacity()) return document;
      capacity = static_cast<std::size_t>(std::min<std::uint64_t>(2 * document.capacity(), enough));
      bytes = Bytes{Bytes::room(capacity), document.size};
      std::memcpy(bytes.data(), document.bytes(), document.size);
    }
  }
  if (!bytes.storage) bytes.storage = Bytes::room(capacity);
  for (;;) {
    readUpTo(in, bytes.data(), capacity, bytes.size);
    checkDocumentLength(bytes.size, limit);
    if (bytes.size < capacity || std::ferror(in)) break;
    // Capacity stops at `limit` + 1: with a limit of 100000 it goes from 65536 to 100001. Filling
    // that fails the length check above, so `larger` always exceeds `capacity` here.
    const auto larger = static_cast<std::size_t>(std::min<std::uint64_t>(2 * std::uint64_t{capacity}, enough));
    std::unique_ptr<char32_t[]> room = Bytes::room(larger);
    std::memcpy(room.get(), bytes.data(), bytes.size);
    bytes.storage = std::move(room);
    capacity = larger;
  }
  checkRead(in);
  Latin1Document document(bytes.size);
  std::memcpy(document.bytes(), bytes.data(), bytes.size);
  document.size = bytes.size;
  return document;
}

}  // namespace morvane::pipeline
