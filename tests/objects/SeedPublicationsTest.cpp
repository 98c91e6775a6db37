/*
 * Loads every seed publication text of the fuzz target, builds the page list and objects from
 * each, and checks each page against its definition. definitionCount counts definitions down
 * through all nested children. objectCount walks the created object tree, so the two must agree
 * page by page. Each page is then rendered so drawing runs over every seed.
 */
#include "BuildFolders.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/PublicationObjects.h"
#include "package/PublicationTextReader.h"
#include "tests/support/ObjectFixture.h"

#include <filesystem>

namespace tomelet::testing {
namespace {

// Counts a list plus all nested children: two definitions, one with three children, give 5.
std::size_t definitionCount(const std::vector<ObjectDefinition>& definitions) {
    std::size_t count = definitions.size();
    for (const ObjectDefinition& definition : definitions)
        count += definitionCount(definition.children);
    return count;
}

std::size_t objectCount(const QWidget& holder) {
    std::size_t count = 0;
    // Returning false never ends the search, so every object is counted.
    findInTree(holder, [&count](TTomeletObj&) {
        ++count;
        return false;
    });
    return count;
}

using SeedPublicationsTest = ObjectFixture;

// The publication-text fuzz target's seeds cover the shapes a publication text takes (pages,
// nested groups and containers, every object class, menus); loading makes each into pages and
// objects, so none of them may be lost or break drawing.
TEST_F(SeedPublicationsTest, EverySeedPublicationBecomesItsPagesAndObjects) {
    const std::filesystem::path seeds =
        std::filesystem::path(TOMELET_SOURCE_DIR) / "fuzz/seeds/PublicationTextFuzzer";
    std::size_t publications = 0;
    for (const std::filesystem::directory_entry& seed :
         std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(seed.path().filename().string());
        const std::string text = readFile(seed.path());
        MemoryInputStream stream(text);
        const PublicationReadResult read = readPublicationText(stream);
        ASSERT_TRUE(read.success) << read.errorMessage;
        const PublicationModel& model = read.model;

        // Page 0's background goes to the master background. Each later page is inserted at its
        // own index with its name, so the page count should match the model.
        TTLPageList pages(nullptr, environment_.images());
        pages.resize(400, 300);
        pages.setPageArea(QRect(0, 0, 400, 300));
        pages.masterBackground().applyDefinition(model.pages[0].background);
        for (std::size_t index = 1; index < model.pages.size(); ++index)
            pages.insertPage(model.pages[index].name, int(index))
                .background()
                .applyDefinition(model.pages[index].background);
        PublicationObjects objects(pages, environment_);
        objects.create(model);

        ASSERT_EQ(std::size_t(pages.count()), model.pages.size());
        for (int index = 0; index < pages.count(); ++index) {
            const PageDefinition& page = model.pages[std::size_t(index)];
            const TTomeletBackground& background = pages.page(index)->background();
            // Top-level objects must match the page's direct definitions, and the whole tree must
            // match all nested ones.
            EXPECT_EQ(directObjects(background).size(), page.objects.size()) << "page " << index;
            EXPECT_EQ(objectCount(background), definitionCount(page.objects)) << "page " << index;
            pages.setPageIndex(index);
            // Renders into an RGB32 image the size of the page list.
            QImage image(pages.size(), QImage::Format_RGB32);
            QPainter painter(&image);
            pages.renderPage(index, painter, 0, 0);
        }
        ++publications;
    }
    // Requires at least five seeds, so an emptied seed folder cannot pass.
    EXPECT_GE(publications, 5u);
}

} // namespace
} // namespace tomelet::testing
