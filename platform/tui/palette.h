// Palettes: how a view's colour numbers become screen attributes.
//
// A view asks for colour n of its own palette (TView::getColor, mapColor).
// Entry n of a view's palette is an index into its owner's palette; the
// owner's entry is an index into the next owner's, and so on up to the
// application, whose palette holds the attributes themselves. A view with an
// empty palette passes the index through unchanged. An index of 0, or one
// beyond a palette's size, gives the error attribute (errorAttr).
//
// The application palette (apColor), indices 1-based:
//   1        desktop background
//   2..7     menus and status line: normal text, disabled text, shortcut
//            letter, selected, selected disabled, selected shortcut
//   8..15    blue window    (window layout below)
//   16..23   cyan window
//   24..31   gray window
//   32..63   gray dialog    (dialog layout below)
//   64..95   blue dialog
//   96..127  cyan dialog
//
// A window's palette (8 entries, into the application's):
//   1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page,
//   5 scroll bar arrows, 6 scroller normal text, 7 scroller selected text,
//   8 reserved.
//
// A dialog's palette (32 entries, into the application's). Controls inside
// a dialog map their own colours onto these:
//   1  frame passive          2  frame active          3  frame icons
//   4  scroll bar page        5  scroll bar arrows
//   6  static text
//   7  label normal           8  label highlighted (its control focused)
//   9  label shortcut letter
//   10 button normal          11 button default        12 button focused
//   13 button disabled        14 button shortcut letter
//   15 button shadow
//   16 cluster normal         17 cluster focused item  18 cluster shortcut
//   19 input line normal      20 input line selected   21 input line arrows
//   22 history arrow          23 history sides (history views: none yet)
//   24 history scroll bar page 25 history scroll bar arrows
//   26 list viewer normal     27 list viewer focused   28 list viewer selected
//   29 list viewer divider
//   30 information pane
//   31 cluster disabled item  32 reserved
//
// Suggested control palettes (entries of the dialog palette):
//   scroll bar   {4, 5, 5}               page, arrows, thumb
//   static text  {6}
//   label        {7, 8, 9, 9}            normal, focused, shortcut, focused shortcut
//   button       {10, 11, 12, 13, 14, 14, 14, 15}
//                 normal, default, focused, disabled, shortcut (normal,
//                 default, focused), shadow
//   cluster      {16, 17, 18, 18, 31}    normal, focused item, shortcut,
//                                        focused shortcut, disabled
//   input line   {19, 19, 20, 21}        passive, active, selected, arrows
//   list viewer  {26, 26, 27, 28, 29}    active, inactive, focused, selected, divider
// The menu views and the status line use {2, 3, 4, 5, 6, 7} of the
// application directly; the desktop background uses {1}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tui {

constexpr uint8_t errorAttr = 0xCF;  // bright white on red: a colour that is missing

class TPalette {
public:
    TPalette() = default;
    // `length` bytes of data, entry 1 first.
    TPalette(const char* data, size_t length);
    TPalette(std::initializer_list<uint8_t> entries) : entries(entries) {}

    size_t size() const { return entries.size(); }
    // Entry `index` (1-based); 0 when out of range.
    uint8_t operator[](size_t index) const;

private:
    std::vector<uint8_t> entries;
};

// The application palettes.
const TPalette& colorAppPalette();

}  // namespace tui
