// The main window's lists.
#include "app/ui/list_views.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/widgets.h"
#include "catalogue/pwad_catalogue.h"
#include "core/front_end_model.h"
#include "core/map_names.h"

namespace {

// Collection sizes of the lists: room reserved first, growth step.
constexpr tui::ccIndex pwadRowsLimit = 1000;
constexpr tui::ccIndex mapRowsLimit = 36;
constexpr tui::ccIndex rowsDelta = 10;

// Row text size: "%02d " and then "%-28s" or "%-8s  %s".
constexpr int iwadRowSize = 3 + 28 + 1;

// The text of IWAD row `row` after its number: the game's map name, or the
// PWAD and the lump that replace it ("%-8s  %s"; the lump name is the first
// four characters of the map row for DOOM, five for DOOM II).
std::string slotText(int row) {
    const FrontEndModel& model = frontEnd();
    const MapReplacement replacement = model.maps.at(row);
    char text[iwadRowSize + 8];
    if (replacement.pwad != nullptr && replacement.map != nullptr) {
        char lump[6] = {};
        std::snprintf(lump, sizeof lump, "%s", mapRowText(*replacement.map).c_str());
        lump[model.settings.choices.DoomMode == modeDoom2 ? 5 : 4] = '\0';
        std::snprintf(text, sizeof text, "%-8s  %s", replacement.pwad->name, lump);
    } else {
        const char* name = mapName(model.settings.choices.DoomMode, model.settings.choices.Episode, row);
        std::snprintf(text, sizeof text, "%-28s", name ? name : "");
    }
    return text;
}

bool isChoosing(const tui::TEvent& event) {
    if (event.what == tui::evMouseDown) return (event.mouse.eventFlags & tui::meDoubleClick) != 0;
    return event.what == tui::evKeyDown && event.keyDown.charScan.charCode == ' ' &&
           event.keyDown.keyCode != tui::kbAltSpace;
}

// Gives `list` new rows and tells the owner once when there are any. The
// focusing inside newList is not told separately: the fill is one change.
void fillList(TGenListBox& box, tui::TCollection* rows) {
    box.lastBroadcastFocus = 0;
    box.newList(rows);
    if (box.rowCount() > 0) broadcastControlChanged(&box);
}

}  // namespace

TSCollection::~TSCollection() {
    if (shouldDelete) freeAll();
}

void TSCollection::freeItem(void* item) { delete[] static_cast<char*>(item); }

TGenListBox::TGenListBox(const tui::TRect& bounds, tui::TScrollBar* aScrollBar)
    : tui::TListBox(bounds, 1, aScrollBar) {}

void TGenListBox::focusItem(int item) {
    tui::TListBox::focusItem(item);
    focusMoved();
    if (focused != lastBroadcastFocus) {
        lastBroadcastFocus = static_cast<int16_t>(focused);
        broadcastControlChanged(this);
    }
}

const char* TGenListBox::rowText(int row) const {
    if (!items || row < 0 || row >= range) return nullptr;
    return static_cast<const char*>(items->at(row));
}

TPWadList::TPWadList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar)
    : TGenListBox(bounds, aScrollBar) {}

void TPWadList::handleEvent(tui::TEvent& event) {
    if (isChoosing(event)) tui::message(owner, tui::evBroadcast, cmPwadChosen, this);
    TGenListBox::handleEvent(event);
}

int16_t TPWadList::loadList(CatalogueView* view) {
    // The rows point into the catalogue, which the load frees: let go of
    // them first, so nothing draws a freed name meanwhile.
    newList(nullptr);
    const int16_t loaded = loadCatalogue(view);
    runState().rescanRequested = loaded > 0 ? 0 : 1;
    return showCatalogue();
}

int16_t TPWadList::showCatalogue() {
    auto* rows = new tui::TStringCollection(pwadRowsLimit, rowsDelta, true);
    rows->shouldDelete = false;  // the names belong to the catalogue
    for (PwadEntry* entry : pwadRowOrder()) rows->insert(entry->name);
    fillList(*this, rows);
    frontEnd().selectPwad(rowCount() > 0 ? entryAt(focused) : nullptr);
    return static_cast<int16_t>(rowCount());
}

void TPWadList::focusMoved() { frontEnd().selectPwad(rowCount() > 0 ? entryAt(focused) : nullptr); }

PwadEntry* TPWadList::entryAt(int row) const {
    const char* name = rowText(row);
    return name ? findPwad(name) : nullptr;
}

TPWadMapList::TPWadMapList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar)
    : TGenListBox(bounds, aScrollBar) {}

std::vector<std::string> mapRowsOf(const PwadEntry* pwad) {
    std::vector<std::string> rows;
    for (const PwadMapEntry* map : mapRowOrder(pwad)) rows.push_back(mapRowText(*map));
    return rows;
}

void TPWadMapList::showMaps(const PwadEntry* pwad) {
    auto* rows = new tui::TStringCollection(mapRowsLimit, rowsDelta, true);
    for (const std::string& text : mapRowsOf(pwad)) rows->insert(tui::newStr(text.c_str()));
    fillList(*this, rows);
}

TIWadMapList::TIWadMapList(const tui::TRect& bounds, tui::TScrollBar* aScrollBar)
    : TGenListBox(bounds, aScrollBar) {}

void TIWadMapList::handleEvent(tui::TEvent& event) {
    if (!isChoosing(event)) {
        // Broadcasts reach the list also from inside its own handling (the
        // owner passes cmListItemSelected round): they leave warpPending be.
        TGenListBox::handleEvent(event);
        return;
    }
    const bool byKey = event.what == tui::evKeyDown;
    warpPending = 1;
    TGenListBox::handleEvent(event);
    // Space moves the marker to the focused row now, even when the list did
    // not focus it again; a double click below the last row chooses nothing.
    if (byKey && warpPending && range > 0) setWarp(focused);
    warpPending = 0;
}

void TIWadMapList::focusItem(int item) {
    if (warpPending) setWarp(range > 0 ? (item < 0 ? 0 : (item >= range ? range - 1 : item)) : 0);
    TGenListBox::focusItem(item);
}

void TIWadMapList::buildList() {
    FrontEndModel& model = frontEnd();
    const int16_t count = model.mapCount();
    int16_t& warpTo = model.maps.warpTo;
    if (warpTo >= count) warpTo = static_cast<int16_t>(count - 1);
    if (warpTo < 0) warpTo = 0;
    auto* rows = new TSCollection(mapRowsLimit, rowsDelta);
    for (int row = 0; row < count; ++row) {
        char text[iwadRowSize + 8];
        if (row == warpTo)
            std::snprintf(text, sizeof text, ">> %s", slotText(row).c_str());
        else
            std::snprintf(text, sizeof text, "%02d %s", row + 1, slotText(row).c_str());
        rows->insert(tui::newStr(text));
    }
    fillList(*this, rows);
}

void TIWadMapList::showSlot(int row) {
    if (row < 0 || row >= rowCount()) return;
    replaceItemText(this, slotText(row).c_str(), row);
}

int16_t TIWadMapList::warpIndex() const { return frontEnd().maps.warpTo; }

void TIWadMapList::setWarp(int row) {
    if (!items || range <= 0) return;
    if (row >= range) row = range - 1;
    if (row < 0) row = 0;
    frontEnd().maps.warpTo = static_cast<int16_t>(row);
    for (int i = 0; i < range; ++i) {
        auto* text = static_cast<char*>(items->at(i));
        if (text && text[0] == '>' && std::strlen(text) >= 2) {
            char number[4];
            std::snprintf(number, sizeof number, "%02d", (i + 1) % 100);
            text[0] = number[0];
            text[1] = number[1];
        }
    }
    auto* target = static_cast<char*>(items->at(row));
    if (target && std::strlen(target) >= 2) {
        target[0] = '>';
        target[1] = '>';
    }
    warpPending = 0;
    drawView();
}

void replaceItemText(tui::TListBox* list, const char* text, int row) {
    if (!list || !list->list()) return;
    if (row == -1) row = list->focused;
    tui::TCollection* rows = list->list();
    if (row < 0 || row >= rows->getCount() || row >= list->range) return;
    const char* old = static_cast<const char*>(rows->at(row));
    std::string updated(old ? old : "", 0, old ? std::min<size_t>(3, std::strlen(old)) : 0);
    updated += text ? text : "";
    rows->atPut(row, tui::newStr(updated.c_str()));
    if (rows->shouldDelete) delete[] old;  // owned rows are made with newStr
    list->drawView();
}
