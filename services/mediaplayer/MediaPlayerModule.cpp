#include "objects/MediaDevice.h"
#include "services/mediaplayer/QtMediaDevice.h"

extern "C" __attribute__((visibility("default"))) tomelet::MediaDevice*
tomeletCreateMediaDevice(QWidget* videoParent, tomelet::MediaDeviceEvents* events) {
    return new tomelet::QtMediaDevice(videoParent, *events);
}
