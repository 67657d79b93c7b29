// The keyword-text pool: the command names, keywords, end texts, mode and kind
// texts, math environment names and parse-failure texts that the parsers
// share, each defined once here and referred to by name.
//
// Command names are stored without their backslash: the command alternatives
// compare the name read after the backslash with them, as whole texts and
// case-sensitively. Texts that begin with a backslash (the `kCs...` texts and
// the environment end texts) are read from the input, or stored in nodes, as
// they stand. Where one text serves several purposes ("def" is a command name
// and a parse mode, "dimen" a register name, a register kind and a value mode)
// it is still one constant.
#pragma once

#include <span>
#include <string_view>

#include "model/tex.hpp"
#include "model/text.hpp"

namespace morvane::scan {

//=== command names, by the commands that test them ===//

// \let and the \def family.
inline constexpr FixedText kLet{U"let"};
inline constexpr FixedText kDef{U"def"};
inline constexpr FixedText kEdef{U"edef"};
inline constexpr FixedText kGdef{U"gdef"};
inline constexpr FixedText kXdef{U"xdef"};
inline constexpr FixedText kCatcode{U"catcode"};

// \newcommand, \newenvironment and their variants.
inline constexpr FixedText kNewcommand{U"newcommand"};
inline constexpr FixedText kNewcommandStar{U"newcommand*"};
inline constexpr FixedText kRenewcommand{U"renewcommand"};
inline constexpr FixedText kRenewcommandStar{U"renewcommand*"};
inline constexpr FixedText kProvidecommand{U"providecommand"};
inline constexpr FixedText kProvidecommandStar{U"providecommand*"};
inline constexpr FixedText kDeclareRobustCommand{U"DeclareRobustCommand"};
inline constexpr FixedText kNewenvironment{U"newenvironment"};
inline constexpr FixedText kNewenvironmentStar{U"newenvironment*"};
inline constexpr FixedText kRenewenvironment{U"renewenvironment"};
inline constexpr FixedText kRenewenvironmentStar{U"renewenvironment*"};

// Register commands and the register names they take.
inline constexpr FixedText kAdvance{U"advance"};
inline constexpr FixedText kMultiply{U"multiply"};
inline constexpr FixedText kDivide{U"divide"};
inline constexpr FixedText kGlobal{U"global"};
inline constexpr FixedText kLocal{U"local"};
inline constexpr FixedText kObeylines{U"obeylines"};
inline constexpr FixedText kNewcount{U"newcount"};
inline constexpr FixedText kNewdimen{U"newdimen"};
inline constexpr FixedText kNewlength{U"newlength"};
inline constexpr FixedText kNewskip{U"newskip"};
inline constexpr FixedText kNewmuskip{U"newmuskip"};
inline constexpr FixedText kNewtoks{U"newtoks"};
inline constexpr FixedText kSetlength{U"setlength"};
inline constexpr FixedText kAddtolength{U"addtolength"};
inline constexpr FixedText kUrldef{U"urldef"};
inline constexpr FixedText kCount{U"count"};  // also a register kind
inline constexpr FixedText kLanguage{U"language"};
inline constexpr FixedText kWd{U"wd"};
inline constexpr FixedText kHt{U"ht"};
inline constexpr FixedText kDp{U"dp"};
inline constexpr FixedText kDimen{U"dimen"};  // also a register kind and a value mode
inline constexpr FixedText kSkip{U"skip"};    // also a register kind
inline constexpr FixedText kMuskip{U"muskip"};

// Conditionals.
inline constexpr FixedText kIfnum{U"ifnum"};
inline constexpr FixedText kIfmmode{U"ifmmode"};
inline constexpr FixedText kAtIfstar{U"@ifstar"};
inline constexpr FixedText kAtIfnextchar{U"@ifnextchar"};
inline constexpr FixedText kIffalse{U"iffalse"};
inline constexpr FixedText kIfcase{U"ifcase"};
inline constexpr FixedText kIfthenelse{U"ifthenelse"};
inline constexpr FixedText kIftrue{U"iftrue"};
inline constexpr FixedText kIfx{U"ifx"};

// Math mode.
inline constexpr FixedText kEnsuremath{U"ensuremath"};

// Boxes.
inline constexpr FixedText kMakebox{U"makebox"};
inline constexpr FixedText kFramebox{U"framebox"};
inline constexpr FixedText kRaisebox{U"raisebox"};
inline constexpr FixedText kResizebox{U"resizebox"};
inline constexpr FixedText kScalebox{U"scalebox"};
inline constexpr FixedText kCircle{U"circle"};
inline constexpr FixedText kCircleStar{U"circle*"};

// Parbox, rules, line breaks and \setbox.
inline constexpr FixedText kPbox{U"pbox"};
inline constexpr FixedText kParbox{U"parbox"};
inline constexpr FixedText kRule{U"rule"};
inline constexpr FixedText kVrule{U"vrule"};
inline constexpr FixedText kHrule{U"hrule"};
inline constexpr FixedText kSetbox{U"setbox"};

// Primitives and colours.
inline constexpr FixedText kNewbox{U"newbox"};
inline constexpr FixedText kBox{U"box"};
inline constexpr FixedText kFont{U"font"};
inline constexpr FixedText kNewarrow{U"newarrow"};
inline constexpr FixedText kColor{U"color"};
inline constexpr FixedText kPagecolor{U"pagecolor"};
inline constexpr FixedText kTextcolor{U"textcolor"};
inline constexpr FixedText kColorbox{U"colorbox"};
inline constexpr FixedText kFcolorbox{U"fcolorbox"};
inline constexpr FixedText kDefinecolor{U"definecolor"};

// Pictures.
inline constexpr FixedText kQbezier{U"qbezier"};
inline constexpr FixedText kLine{U"line"};
inline constexpr FixedText kLineStar{U"line*"};

// Titles, tables, characters and text symbols.
inline constexpr FixedText kKern{U"kern"};
inline constexpr FixedText kLabel{U"label"};
inline constexpr FixedText kTitleformat{U"titleformat"};
inline constexpr FixedText kTitleformatStar{U"titleformat*"};
inline constexpr FixedText kTitlespacing{U"titlespacing"};
inline constexpr FixedText kTitlespacingStar{U"titlespacing*"};
inline constexpr FixedText kInput{U"input"};
inline constexpr FixedText kTikzstyle{U"tikzstyle"};
inline constexpr FixedText kPar{U"par"};
inline constexpr FixedText kChar{U"char"};

//=== texts read from the input or stored in nodes ===//

inline constexpr FixedText kCsVerb{U"\\verb"};
inline constexpr FixedText kBeginVerbatim{U"\\begin{verbatim}"};
inline constexpr FixedText kEndVerbatim{U"\\end{verbatim}"};
inline constexpr FixedText kBeginAlltt{U"\\begin{alltt}"};
inline constexpr FixedText kEndAlltt{U"\\end{alltt}"};
inline constexpr FixedText kBeginLstlisting{U"\\begin{lstlisting}"};
inline constexpr FixedText kEndLstlisting{U"\\end{lstlisting}"};
inline constexpr FixedText kEndAlgorithmic{U"\\end{algorithmic}"};
inline constexpr FixedText kEndAlgorithm2e{U"\\end{algorithm2e}"};
inline constexpr FixedText kCsBegin{U"\\begin"};
inline constexpr FixedText kCsEnd{U"\\end"};
inline constexpr FixedText kDocument{U"document"};

inline constexpr FixedText kDoubleDollar{U"$$"};
inline constexpr FixedText kDisplayMathOpen{U"\\["};
inline constexpr FixedText kDisplayMathClose{U"\\]"};
inline constexpr FixedText kInlineMathOpen{U"\\("};
inline constexpr FixedText kInlineMathClose{U"\\)"};
inline constexpr FixedText kCsEnsuremath{U"\\ensuremath"};
inline constexpr FixedText kCsEnsuremathBrace{U"\\ensuremath{"};

inline constexpr FixedText kCsFi{U"\\fi"};
/// "\else", the keyword that separates the branches of a conditional.
inline constexpr FixedText elseKeywordText{U"\\else"};

inline constexpr FixedText kCsCsname{U"\\csname"};
inline constexpr FixedText kCsEndcsname{U"\\endcsname"};
/// The control word \par, as read from the input and as the text of a TexPar.
inline constexpr FixedText kCsPar{U"\\par"};
/// The line feed followed by a carriage return, one of the four line ends.
inline constexpr FixedText kLineFeedReturn{U"\n\r"};

inline constexpr FixedText kHalf{U"half"};
inline constexpr FixedText kCsMagstep{U"\\magstep"};
inline constexpr FixedText kScaled{U"scaled"};
inline constexpr FixedText kAt{U"at"};
inline constexpr FixedText kTo{U"to"};
inline constexpr FixedText kIn{U"in"};
inline constexpr FixedText kSpread{U"spread"};
inline constexpr FixedText kWidth{U"width"};
inline constexpr FixedText kDepth{U"depth"};
inline constexpr FixedText kHeight{U"height"};
inline constexpr FixedText kPlus{U"plus"};
inline constexpr FixedText kMinus{U"minus"};
inline constexpr FixedText kTrue{U"true"};
inline constexpr FixedText kBy{U"by"};

/// The paragraph text, two line feeds.
inline constexpr FixedText kParagraphText{U"\n\n"};
/// The command name of a line break, two backslashes.
inline constexpr FixedText kCsLineBreak{U"\\\\"};
inline constexpr FixedText kCsColorbox{U"\\colorbox"};

inline constexpr FixedText kOpenBrace{U"{"};
inline constexpr FixedText kCloseBrace{U"}"};
inline constexpr FixedText kOpenBracket{U"["};
inline constexpr FixedText kCloseBracket{U"]"};
inline constexpr FixedText kOpenParen{U"("};
inline constexpr FixedText kCloseParen{U")"};
inline constexpr FixedText kComma{U","};
inline constexpr FixedText kDot{U"."};
inline constexpr FixedText kPlusSign{U"+"};
inline constexpr FixedText kMinusSign{U"-"};
inline constexpr FixedText kDollar{U"$"};
inline constexpr FixedText kZero{U"0"};
inline constexpr FixedText kSpace{U" "};
inline constexpr FixedText kLineFeed{U"\n"};
inline constexpr FixedText equalsText{U"="};

//=== mode and kind texts ===//

inline constexpr FixedText kTex{U"tex"};    // the parse mode of running text
inline constexpr FixedText kMath{U"math"};  // the parse mode of formulas, and a math environment
inline constexpr const auto& kDefMode = kDef;
inline constexpr FixedText kStrech{U"strech"};
inline constexpr FixedText kNostrech{U"nostrech"};
inline constexpr FixedText kToken{U"token"};
inline constexpr FixedText kToks{U"toks"};

//=== name lists ===//

inline constexpr TextView kLetDefCommandNames[] = {kLet.view(),  kDef.view(),  kEdef.view(),
                                                   kGdef.view(), kXdef.view(), kCatcode.view()};
inline constexpr TextView kNewcommandCommandNames[] = {
    kNewcommand.view(),         kNewcommandStar.view(),     kRenewcommand.view(),         kRenewcommandStar.view(),
    kProvidecommand.view(),     kProvidecommandStar.view(), kDeclareRobustCommand.view(), kNewenvironment.view(),
    kNewenvironmentStar.view(), kRenewenvironment.view(),   kRenewenvironmentStar.view()};
inline constexpr TextView kRegisterCommandNames[] = {
    kAdvance.view(),   kMultiply.view(),    kDivide.view(),    kGlobal.view(),  kLocal.view(),     kObeylines.view(),
    kNewcount.view(),  kNewdimen.view(),    kNewlength.view(), kNewskip.view(), kNewmuskip.view(), kNewtoks.view(),
    kSetlength.view(), kAddtolength.view(), kUrldef.view(),    kCount.view(),   kLanguage.view(),  kWd.view(),
    kHt.view(),        kDp.view(),          kDimen.view(),     kSkip.view(),    kMuskip.view()};
inline constexpr TextView kConditionalNames[] = {kIfnum.view(),        kIfmmode.view(), kAtIfstar.view(),
                                                 kAtIfnextchar.view(), kIffalse.view(), kIfcase.view(),
                                                 kIfthenelse.view(),   kIftrue.view(),  kIfx.view()};
inline constexpr TextView kMathCommandNames[] = {kEnsuremath.view()};
inline constexpr TextView kBoxCommandNames[] = {kMakebox.view(),   kFramebox.view(), kRaisebox.view(),
                                                kResizebox.view(), kScalebox.view(), kCircle.view(),
                                                kCircleStar.view()};
inline constexpr TextView kParboxRuleNames[] = {kPbox.view(),  kParbox.view(), kRule.view(),
                                                kVrule.view(), kHrule.view(),  kSetbox.view()};
inline constexpr TextView kPrimitiveNames[] = {kNewbox.view(), kBox.view(), kFont.view(), kNewarrow.view()};
/// The horizontal skip family; all its names behave alike.
inline constexpr TextView kHorizontalSkipNames[] = {
    U"hspace",     U"hspace*",       U"hskip",          U"hskip*",   U"hfil",    U"hfil*",    U"hfill",
    U"hfill*",     U"hfilll",        U"hfilll*",        U"hss",      U"dotfill", U"dotfill*", U"hrulefill",
    U"hrulefill*", U"leftarrowfill", U"rightarrowfill", U"spaceskip"};
/// The vertical skip family; all its names behave alike.
inline constexpr TextView kVerticalSkipNames[] = {U"vspace",     U"vspace*", U"addvspace", U"addvspace*", U"smallskip",
                                                  U"smallskip*", U"medskip", U"medskip*",  U"bigskip",    U"bigskip*",
                                                  U"vfil",       U"vfil*",   U"vfill",     U"vfill*",     U"vfilll",
                                                  U"vfilll*",    U"vskip",   U"vskip*"};
inline constexpr TextView kColourCommandNames[] = {kColor.view(),    kPagecolor.view(), kTextcolor.view(),
                                                   kColorbox.view(), kFcolorbox.view(), kDefinecolor.view()};
inline constexpr TextView kPictureCommandNames[] = {kQbezier.view(), kLine.view(), kLineStar.view()};
inline constexpr TextView kTitleCharNames[] = {kKern.view(),         kLabel.view(),
                                               kTitleformat.view(),  kTitleformatStar.view(),
                                               kTitlespacing.view(), kTitlespacingStar.view(),
                                               kInput.view(),        kTikzstyle.view(),
                                               kPar.view(),          kChar.view()};

/// The name lists above, together: every command name that a command alternative tests.
inline constexpr std::span<const TextView> kCommandNameLists[] = {
    kLetDefCommandNames, kNewcommandCommandNames, kRegisterCommandNames, kConditionalNames,    kMathCommandNames,
    kBoxCommandNames,    kParboxRuleNames,        kPrimitiveNames,       kHorizontalSkipNames, kVerticalSkipNames,
    kColourCommandNames, kPictureCommandNames,    kTitleCharNames};

/// The register names that value scanning treats alike.
inline constexpr TextView kCountAndLanguage[] = {kCount.view(), kLanguage.view()};

/// The names that open a math environment. "displaymath" and "displaymath*"
/// stand twice; only membership matters.
inline constexpr TextView mathEnvironments[] = {
    U"align",    kMath.view(), U"math*",        U"displaymath",   U"displaymath*", U"optprog",  U"equationarray",
    U"diagram",  U"align*",    U"gather",       U"gather*",       U"array",        U"array*",   U"gathered",
    U"equation", U"equation*", U"subequations", U"subequations*", U"alignat",      U"alignat*", U"flalign",
    U"flalign*", U"aligned",   U"alignedat",    U"subeqnarray",   U"subeqnarray*", U"eqnarray", U"eqnarray*",
    U"Eqnarray", U"Eqnarray*", U"multline",     U"displaymath",   U"displaymath*", U"split",    U"argue",
    U"pmatrix",  U"bmatrix",   U"Bmatrix",      U"vmatrix",       U"Vmatrix",      U"matrix",   U"multline*"};
/// Whether `name` opens a math environment.
bool isMathEnvironment(TextView name);

/// The arguments of every \qbezier node, whatever coordinates were read: one
/// TexEmpty holding "(1,1)(2,2)(3,3)".
NodeList qbezierPointsNode();

//=== failure texts ===//

// Parse-failure messages, each raised by the reader noted.
inline constexpr std::string_view kGroupPatternMessage =  // the group reader (groupPatternFailure)
    "Pattern match failure in do expression at Text\\Morvane:681:20-23";
inline constexpr std::string_view kValueScanPatternMessage =  // value scanning with expansion
    "Pattern match failure in do expression at Text\\Morvane:1108:23-33";
inline constexpr std::string_view kIntegerPatternMessage =  // integer and operand readers
    "Pattern match failure in do expression at Text\\Morvane:2154:24-34";
inline constexpr std::string_view kDimensionPatternMessage =  // the dimension and glue reader
    "Pattern match failure in do expression at Text\\Morvane:2190:43-53";
inline constexpr std::string_view kAdvancePatternMessage =  // \advance
    "Pattern match failure in do expression at Text\\Morvane:1390:78-89";
inline constexpr std::string_view kRegisterPatternMessage =  // the register commands
    "Pattern match failure in do expression at Text\\Morvane:1548:55-68";
inline constexpr std::string_view kLetDefPatternMessage =  // the \let and \def commands
    "Pattern match failure in do expression at Text\\Morvane:1222:78-88";
inline constexpr std::string_view kDispatchPatternMessage =  // command dispatch
    "Pattern match failure in do expression at Text\\Morvane:1164:16-26";
/// The expectation text of the argument reader of macro expansion.
inline constexpr std::string_view kArgumentsExpectation = "error in parsing arguments.";

/// The fatal stop for \catcode.
[[noreturn]] void catcodeFailure();
/// The fatal stop for \def parameters that are not numbered 1, 2, ... in order.
[[noreturn]] void defNumberingFailure();

}  // namespace morvane::scan
