#include "layout/box_registers.hpp"

#include "layout_cases.hpp"

namespace morvane::layout::test {
namespace {

class BoxRegister : public testing::TestWithParam<ReaderCase> {};
TEST_P(BoxRegister, IsReadAndDropped) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Newbox, BoxRegister,
                         testing::Values(ReaderCase{"control_sequence", newboxArguments, "\\mybox x", kEmpty, " x"},
                                         ReaderCase{"blank_before_it", newboxArguments, " \\mybox", kEmpty, ""},
                                         ReaderCase{"csname_form", newboxArguments, "\\csname mybox\\endcsname x",
                                                    kEmpty, "x"},
                                         ReaderCase{"in_braces", newboxArguments, "{\\mybox}", "", ""},
                                         ReaderCase{"digit", newboxArguments, "0", "", ""},
                                         ReaderCase{"blank_line", newboxArguments, "\n\n\\mybox", "", ""}),
                         morvane::test::caseName);

INSTANTIATE_TEST_SUITE_P(Box, BoxRegister,
                         testing::Values(ReaderCase{"digit", boxNumber, "0", kEmpty, ""},
                                         ReaderCase{"number_after_a_blank", boxNumber, " 255 x", kEmpty, " x"},
                                         ReaderCase{"letter_after_the_digits", boxNumber, "12ab", kEmpty, "ab"},
                                         ReaderCase{"control_sequence", boxNumber, " \\mybox x", kEmpty, " x"},
                                         ReaderCase{"brace", boxNumber, "{0}", "", ""},
                                         ReaderCase{"minus_sign", boxNumber, "-1", "", ""},
                                         ReaderCase{"blank_line", boxNumber, "\n\n0", "", ""},
                                         ReaderCase{"end_of_input", boxNumber, " ", "", ""},
                                         ReaderCase{"in_a_formula", boxNumber, "3x", kEmpty, "x", Mode::Math}),
                         morvane::test::caseName);

class BoxAssignment : public testing::TestWithParam<CommandCase> {};
TEST_P(BoxAssignment, DropsTheRegisterAndTheBox) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxAssignment,
    testing::Values(CommandCase{"hbox", setboxCommand, "setbox", "0=\\hbox{Hello} x", kEmpty, " x"},
                    CommandCase{"named_register_and_size", setboxCommand, "setbox", "\\mybox=\\vbox to 2cm{text}",
                                kEmpty, ""},
                    CommandCase{"without_equals", setboxCommand, "setbox", "0\\hbox{x}y", kEmpty, "y"},
                    CommandCase{"blanks_and_comments", setboxCommand, "setbox", " 12 = %c\n\\hbox{x}", kEmpty, ""},
                    CommandCase{"box_outside_the_names", setboxCommand, "setbox", "0=\\copy1", "", ""},
                    CommandCase{"box_register_as_box", setboxCommand, "setbox", "0=\\box1", "", ""},
                    CommandCase{"starred_box_name", setboxCommand, "setbox", "0=\\hbox*{x}", "", ""},
                    CommandCase{"control_symbol_as_box", setboxCommand, "setbox", "0=\\ {x}", "", ""},
                    CommandCase{"no_register", setboxCommand, "setbox", "=\\hbox{x}", "", ""},
                    CommandCase{"no_backslash", setboxCommand, "setbox", "0=5", "", ""},
                    CommandCase{"ends_after_the_backslash", setboxCommand, "setbox", "0=\\", "", ""},
                    CommandCase{"paragraph_break", setboxCommand, "setbox", "0=\n\n\\hbox{x}", "", ""},
                    CommandCase{"other_name", setboxCommand, "SetBox", "0=\\hbox{x}", "", ""}),
    morvane::test::caseName);

}  // namespace
}  // namespace morvane::layout::test
