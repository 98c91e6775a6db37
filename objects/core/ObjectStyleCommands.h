#pragma once

namespace tomelet {

struct CommandCall;
struct ObjectPlaces;

// The SetObject commands: background, border, font, caption and file name of the named
// object. Arguments that are empty or do not read leave their property as it is.
void setObjectFill(CommandCall& call, const ObjectPlaces& places);
void setObjectLine(CommandCall& call, const ObjectPlaces& places);
void setObjectFont(CommandCall& call, const ObjectPlaces& places);
void setObjectCaption(CommandCall& call, const ObjectPlaces& places);
void setObjectFileName(CommandCall& call, const ObjectPlaces& places);

} // namespace tomelet
