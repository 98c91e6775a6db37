#pragma once

#include "package/PublicationModel.h"

#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace tomelet {

class ObjectEnvironment;
class TTLPageList;
class TTomeletObj;

// The objects of a publication's pages: made from the definitions when the publication is
// loaded, and told what happens to the publication (loaded, variables changed, pages left
// and entered, closing). A notification reaches the objects directly on a page; groups and
// containers pass it on.
class PublicationObjects {
public:
    PublicationObjects(TTLPageList& pages, ObjectEnvironment& environment);
    ~PublicationObjects();
    PublicationObjects(const PublicationObjects&) = delete;
    PublicationObjects& operator=(const PublicationObjects&) = delete;

    // Every page's objects, placed against its page area; then every object hears ObjInit.
    void create(const PublicationModel& model);
    // Page `index` is being left / became current and shows.
    void pageLeaving(int index);
    void pageShown(int index);
    // The publication is about to close.
    void closing();
    // The debugger holds the publication ("0") or lets it go ("1"): every page hears it.
    void timerPause(std::string_view resume);

private:
    void forPage(int index, const std::function<void(TTomeletObj&)>& notify) const;
    void forPageAndShownMaster(int index, const std::function<void(TTomeletObj&)>& notify) const;
    void forAllPages(const std::function<void(TTomeletObj&)>& notify) const;
    void variableChanged(std::string_view bracketName, std::optional<std::string_view> value);

    TTLPageList& pages_;
    ObjectEnvironment& environment_;
    int subscription_;
};

} // namespace tomelet
