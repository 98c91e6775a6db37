#include "ScratchFolder.h"
#include "engine/VariableStore.h"
#include "package/InputStream.h"
#include "package/Package.h"
#include "package/PublicationTextReader.h"
#include "package/imagecache/ImageCache.h"
#include "pages/TTLPageList.h"
#include "platform/EmulatedRegistry.h"
#include "shell/TWorkForm.h"
#include "tests/support/QtTestApplication.h"

#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tomelet;

// The font library keeps caches the leak checker cannot see through; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Any publication text the reader accepts must become a window with its pages and objects,
// show every page and paint it, without a crash. Scripts are not run: this is about what the
// model makes of the widgets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFolder folder;
    testing::qtApplication();
    MemoryInputStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
    const PublicationReadResult read = readPublicationText(stream);
    if (!read.success) return 0;

    VariableStore variables;
    Package package;
    ImageCache images(package, decodeFirstFrameShownAt);
    EmulatedRegistry registry((folder.path() / "registry").string());
    {
        TWorkForm window(variables, images);
        window.setPositionRegistry(registry);
        window.createFromPublication(read.model, {});
        window.present();
        QImage canvas(160, 120, QImage::Format_ARGB32_Premultiplied);
        TTLPageList& pages = window.pageList();
        for (int index = 0; index < pages.count(); ++index) {
            pages.setPageIndex(index);
            QCoreApplication::processEvents();
            QPainter painter(&canvas);
            pages.renderPage(index, painter, 0, 0);
        }
    }
    QCoreApplication::processEvents();
    return 0;
}
