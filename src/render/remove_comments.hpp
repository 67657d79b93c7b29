// Comment removal: the pass between parsing and rendering. Comments lose their
// text; definitions, dimensions, register meanings and the alltt and listing
// verbatim nodes leave the tree together with their blank texts. The pass
// walks the contents of documents, braces, formulas and environments to any
// depth, and never enters command arguments.
#pragma once

#include "model/tex.hpp"

namespace morvane::render {

/// Whether comment removal leaves a node of `kind` out: definitions,
/// dimensions, register meanings and the alltt and listing verbatim nodes.
constexpr bool removedWithComments(TexKind kind) {
  switch (kind) {
    case TexKind::NewCommand:
    case TexKind::NewEnvironment:
    case TexKind::NewCommandArg:
    case TexKind::NewCommandArgExp:
    case TexKind::Def:
    case TexKind::DefArg:
    case TexKind::DefArgExp:
    case TexKind::Dimention:
    case TexKind::VerbatimAllTT:
    case TexKind::VerbatimListing:
    case TexKind::Registry:
      return true;
    default:
      return false;
  }
}

/// The nodes of `nodes` with comments emptied and the dropped kinds left out.
/// Lists and nodes that need no change are shared with the argument.
NodeList removeComments(NodeList nodes, Arena& arena);

}  // namespace morvane::render
