#include "QtMediaDevice.h"
#include "QtMediaDevices.h"
#include "objects/media/MediaDevice.h"

// The module's two entry points, found by name: the back end of the sound and video commands
// and the device of a media player object.
extern "C" __attribute__((visibility("default"))) tomelet::MediaDevices*
tomeletCreateMediaDevices() {
    return new tomelet::QtMediaDevices();
}

extern "C" __attribute__((visibility("default"))) tomelet::MediaDevice*
tomeletCreateMediaDevice(QWidget* videoParent, tomelet::MediaDeviceEvents* events) {
    return new tomelet::QtMediaDevice(videoParent, *events);
}
