/*
 * Presents a ListEntries to Qt item views as a flat list, reading texts on demand through the
 * reference it holds, so the entries must outlive the model. Nothing signals single changes:
 * reload resets the whole model after any edit.
 */
#include "objects/inputs/ListEntriesModel.h"

#include "objects/core/PlayerText.h"
#include "objects/inputs/ListEntries.h"

namespace tomelet {

int ListEntriesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children, which a flat list has none of.
    return parent.isValid() ? 0 : int(entries_.count());
}

QVariant ListEntriesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= entries_.count()) return {};
    // Only the display and edit roles give text; every other role gets an empty QVariant.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return toQString(entries_.text(std::size_t(index.row())));
}

void ListEntriesModel::reload() {
    beginResetModel();
    endResetModel();
}

} // namespace tomelet
