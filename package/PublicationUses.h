#pragma once

#include "package/PublicationModel.h"

#include <string>
#include <vector>

namespace tomelet {

// Where a publication uses something, as an author finds it: the page (none for the
// publication's own settings and menus), the object or menu item, and the key that holds it.
struct UsePlace {
    // Page 0 is the master page; -1 stands for no page.
    int page = -1;
    std::string pageName;
    // "object Button1", "menu item File"; empty when the page or publication holds it.
    std::string holder;
    // The key as the publication text writes it, without "=": "OBJACTION", "FONT".
    std::string key;

    // "page Intro, object Button1, OBJACTION"; `line` is added when not 0.
    std::string text(int line = 0) const;
};

struct ScriptUse {
    UsePlace place;
    const std::string* script;
};

// A name read from a key: a file, a font, a transition effect.
struct NamedUse {
    UsePlace place;
    std::string name;
};

struct ObjectUse {
    UsePlace place;
    ObjectType type;
};

// Everything a publication's text names that a player may lack, in text order: the model
// must outlive the scripts' texts.
struct PublicationUses {
    std::vector<ScriptUse> scripts;
    std::vector<NamedUse> files;
    std::vector<NamedUse> fonts;
    std::vector<NamedUse> effects;
    std::vector<ObjectUse> objects;
};

PublicationUses collectUses(const PublicationModel& model);

} // namespace tomelet
