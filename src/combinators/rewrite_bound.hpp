// The bound on rewriting: the texts put in front of the input, and their
// characters, counted since the last document character was consumed; and,
// over the whole run, the rewrites, the characters put back and the characters
// of put-back text that readers scan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "combinators/input.hpp"

namespace morvane {

/// The one bound on rewriting: counts the texts put in front of the input, and
/// their characters, since the last character of the document was consumed.
/// Reading that backtracks can go back and forth between a few places of the
/// document (a look-ahead reads on past document characters, fails, and the
/// reading goes on at the earlier place): the rewrites at a place it comes
/// back to are counted on from where they were left, so that an endless loop
/// through such places meets the bound too.
/// Over the whole run it also bounds the work that expansion causes, where
/// every step consumes document characters: the rewrites in all (a chain of
/// macros that each expand to two calls of the next makes millions of tiny
/// rewrites), the characters put in front of the input in all, and the
/// characters of text put back that look-ahead and raw readers scan (a
/// recursive macro whose body holds one scans its growing expansion again on
/// each rewrite). Each total is a base plus a share per document character,
/// so that the output is at most a fixed multiple of the document's length
/// and a runaway expansion stops within about a second.
class RewriteBound {
 public:
  static constexpr std::uint64_t kMaxRewrites = 100000;
  static constexpr std::uint64_t kBaseCharacters = 10000000;  // plus ten times the document's length
  // The run's rewrites: 128 Ki, plus 16 per document character.
  static constexpr std::uint64_t kBaseRewrites = std::uint64_t{128} << 10;
  static constexpr std::uint64_t kRewritesPerDocumentCharacter = 16;
  // The characters put back in the run: 64 Mi, plus 256 per document character.
  static constexpr std::uint64_t kBasePutBack = std::uint64_t{64} << 20;
  static constexpr std::uint64_t kPutBackPerDocumentCharacter = 256;
  // The characters put back that readers scanned: 16 Mi, plus 256 per document character.
  static constexpr std::uint64_t kBaseScanned = std::uint64_t{16} << 20;
  static constexpr std::uint64_t kScannedPerDocumentCharacter = 256;
  // What an item that a conditional's look-ahead reads counts as: reading one
  // costs about as much as scanning this many characters.
  static constexpr std::uint64_t kScannedItemCharacters = 16;

  void setDocumentLength(std::uint64_t length) {
    maxCharacters_ = kBaseCharacters + 10 * length;
    maxTotal_ = kBaseRewrites + kRewritesPerDocumentCharacter * length;
    maxPutBack_ = kBasePutBack + kPutBackPerDocumentCharacter * length;
    maxScanned_ = kBaseScanned + kScannedPerDocumentCharacter * length;
  }
  /// Counts one rewrite of `characters` characters at `anchor`; stops the run past the bound.
  void count(const DocumentAnchor& anchor, std::uint64_t characters);
  /// Counts `characters` of text put back that a look-ahead or raw reader
  /// scanned; stops the run past the bound. An add and a compare: it runs
  /// for every such character.
  void countScanned(std::uint64_t characters) {
    scanned_ += characters;
    if (scanned_ > maxScanned_) [[unlikely]]
      stop();
  }
  /// The run's totals: the characters put back and those scanned in them.
  std::uint64_t putBack() const { return putBack_; }
  std::uint64_t scanned() const { return scanned_; }
  /// The rewrites counted in all.
  std::uint64_t total() const { return total_; }

 private:
  /// A place of the document by its segment's id, which no later text has:
  /// the count of a place whose memory is given back is never taken for that
  /// of new text at the same address, and nothing is forgotten by hand.
  struct Place {
    std::uint64_t segment = 0;
    std::uint32_t offset = 0;
    bool operator==(const Place&) const = default;
  };
  /// The rewrite count of a place left, in a slot chosen by the place.
  struct Left {
    Place place;
    std::uint64_t rewrites = 0;
  };
  static constexpr std::size_t kLeftSlots = 64;
  static std::size_t slotOf(const Place& p) {
    return static_cast<std::size_t>((p.segment * 0x9E3779B97F4A7C15ull ^ (p.offset * 0x9E3779B1u)) % kLeftSlots);
  }
  std::array<Left, kLeftSlots> left_{};
  Place last_{};
  bool started_ = false;
  std::uint64_t rewrites_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t characters_ = 0;
  std::uint64_t maxCharacters_ = kBaseCharacters;
  std::uint64_t putBack_ = 0;
  std::uint64_t scanned_ = 0;
  std::uint64_t maxTotal_ = kBaseRewrites;
  std::uint64_t maxPutBack_ = kBasePutBack;
  std::uint64_t maxScanned_ = kBaseScanned;

  [[noreturn, gnu::cold]] static void stop();
};

}  // namespace morvane
