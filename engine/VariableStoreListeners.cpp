#include "engine/BrowserOrigin.h"
#include "engine/VariableExpansion.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace tomelet {

namespace {

// Copying a value this short for the listeners costs less than watching over it.
constexpr std::size_t LongestCopiedNotification = 64 * 1024;

} // namespace

int VariableStore::subscribe(ChangeListener listener) {
    const int number = nextSubscription_++;
    subscriptions_.push_back({number, std::make_shared<ChangeListener>(std::move(listener))});
    return number;
}

void VariableStore::unsubscribe(int subscription) {
    for (Subscription& entry : subscriptions_) {
        if (entry.number == subscription) entry.listener.reset();
    }
    if (notifying_ == 0) {
        std::erase_if(subscriptions_, [](const Subscription& entry) { return !entry.listener; });
    }
}

void VariableStore::notifyVariableChanged(std::string_view name,
                                          std::optional<std::string_view> value) {
    if (subscriptions_.empty()) return;
    // The caller's value may lie where a listener can change it: they are told of a copy.
    const std::optional<std::string> copiedValue =
        value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
    notifyListeners(name,
                    copiedValue ? std::optional<std::string_view>(*copiedValue) : std::nullopt);
}

void VariableStore::notifyListeners(std::string_view name, std::optional<std::string_view> value) {
    if (subscriptions_.empty()) return;
    const std::string bracketName = upper(BracketName(name));
    // Listeners may change variables, so the value they see must outlive such changes.
    NotifiedValue notified;
    if (value && value->size() > LongestCopiedNotification) {
        notified.text = value;
    } else if (value) {
        notified.kept = *value;
        notified.text = notified.kept;
    }
    // Undone also when a listener throws, so that no change looks at a notification gone.
    struct Under {
        VariableStore& store;
        ~Under() {
            store.notifiedValues_.pop_back();
            if (--store.notifying_ == 0) {
                std::erase_if(store.subscriptions_,
                              [](const Subscription& entry) { return !entry.listener; });
            }
        }
    };
    notifiedValues_.push_back(&notified);
    ++notifying_;
    const Under under{*this};
    // What the publication's objects do about a change is the author's, whoever changed it.
    const BrowserOriginScope authorsObjects(false);
    const std::size_t count = subscriptions_.size();
    for (std::size_t index = 0; index < count; ++index) {
        const std::shared_ptr<ChangeListener> listener = subscriptions_[index].listener;
        if (listener) (*listener)(bracketName, notified.text);
    }
}

void VariableStore::keepNotified(std::string& value) {
    for (NotifiedValue* notified : notifiedValues_) {
        if (!notified->text || notified->text->data() != value.data() || value.empty()) continue;
        // Moving a long string hands over its buffer: the listener running now still holds
        // a view into it, which stays valid.
        notified->kept = std::move(value);
        notified->text = notified->kept;
        value = std::string();
    }
}

void VariableStore::keepNotified(TVarStringList& list) {
    if (notifiedValues_.empty()) return;
    std::vector<std::string> names;
    for (const VarLine& line : list)
        names.push_back(line.name);
    for (const std::string& name : names)
        keepNotified(list.find(name)->text());
}

} // namespace tomelet
