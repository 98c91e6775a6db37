# The project's libraries from the ground up: each may depend only on libraries listed before
# it, so no library reaches up and none can form a cycle. A library not listed here, or one that
# names a library above it, stops the configure step with the reason.
set(TOMELET_LAYERS
    tomelet_sdk             # the plug-in and debugger contract (C headers)
    tomelet_platform        # the operating system: files, paths, code pages, processes
    tomelet_imaging         # picture decoders
    tomelet_standalone      # the bundle a standalone publication carries
    tomelet_messages        # the message table every layer reports through
    tomelet_automation      # the session-bus conversation, without the bus
    tomelet_printing        # print jobs, without a printer
    tomelet_platform_qt     # the Qt side of the platform
    tomelet_package         # the package container and the publication model
    tomelet_richtext        # rich text read into Qt documents
    tomelet_engine          # variables, formulas, the command table, the interpreter
    tomelet_image_cache     # decoded pictures kept for pages
    tomelet_commands        # string, data, registry, system and file commands
    tomelet_programs        # other programs and their windows
    tomelet_internet        # downloads and uploads
    tomelet_mail            # sending mail
    tomelet_media           # sound and video commands, without the media stack
    tomelet_menus           # the publication's menus
    tomelet_pages           # pages, backgrounds, page changes
    tomelet_objects         # page objects and their commands
    tomelet_packer          # the author tools' library
    tomelet_windows         # the player's own dialogs
    tomelet_printing_qt     # printing pages and objects
    tomelet_shell           # start-up, the publication window, the scripting set-up
)

# tomelet_check_layer(<library> <dependencies...>): stops the configure step when <library> is
# not in the list, or when it depends on a library of ours at or above its own place.
function(tomelet_check_layer library)
    list(FIND TOMELET_LAYERS ${library} place)
    if(place EQUAL -1)
        message(FATAL_ERROR "${library} has no place in the layers: add it to cmake/Layers.cmake")
    endif()
    foreach(dependency ${ARGN})
        if(NOT dependency MATCHES "^tomelet_")
            continue()
        endif()
        list(FIND TOMELET_LAYERS ${dependency} below)
        if(below EQUAL -1)
            message(FATAL_ERROR
                "${library} depends on ${dependency}, which has no place in the layers")
        endif()
        if(NOT below LESS place)
            message(FATAL_ERROR "${library} may not depend on ${dependency}: it stands at or "
                "above ${library} in the layers (cmake/Layers.cmake)")
        endif()
    endforeach()
endfunction()
