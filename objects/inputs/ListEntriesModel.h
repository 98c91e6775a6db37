#pragma once

#include <QAbstractListModel>

namespace tomelet {

class ListEntries;

// A list's entries as Qt's item views read them.
class ListEntriesModel : public QAbstractListModel {
public:
    ListEntriesModel(QObject* parent, const ListEntries& entries)
        : QAbstractListModel(parent), entries_(entries) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The entries changed in any way.
    void reload();

private:
    const ListEntries& entries_;
};

} // namespace tomelet
