#include "package/LinkedArticleChains.h"
#include "package/PublicationTextReader.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using namespace tomelet;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Linked articles that name a file, counted the way the chains must hold them.
std::size_t articlesWithFile(const std::vector<ObjectDefinition>& objects, std::size_t depth) {
    check(depth <= MaximumPublicationNesting);
    std::size_t count = 0;
    for (const ObjectDefinition& object : objects) {
        if (object.type == ObjectType::LinkedArticle) {
            std::string_view fileName;
            for (const ObjectKeyValue& entry : object.classKeys)
                if (entry.key == PublicationKey::FileName) fileName = entry.value;
            count += !fileName.empty();
        }
        count += articlesWithFile(object.children, depth + 1);
    }
    return count;
}

// What the pages build from the model before any widget exists: the linked-article chains.
void checkChains(const PublicationModel& model) {
    std::size_t expected = 0;
    for (const PageDefinition& page : model.pages)
        expected += articlesWithFile(page.objects, 0);
    const std::vector<LinkedArticleChain> chains = buildLinkedArticleChains(model);
    std::size_t chained = 0;
    for (std::size_t index = 0; index < chains.size(); ++index) {
        check(!chains[index].articles.empty() && !chains[index].fileName.empty());
        for (std::size_t other = 0; other < index; ++other)
            check(!equalsIgnoreCase(chains[other].fileName, chains[index].fileName));
        for (const ObjectDefinition* article : chains[index].articles)
            check(article->type == ObjectType::LinkedArticle);
        chained += chains[index].articles.size();
    }
    check(chained == expected);
}

} // namespace

// Any bytes are a publication text: reading must end, in success or a clear failure, and what
// it read must make a consistent object model.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool special : {false, true}) {
        MemoryInputStream stream(text);
        PublicationReadOptions options;
        options.testRun = special;
        options.trayPublication = special;
        const PublicationReadResult result = readPublicationText(stream, options);
        if (!result.success && result.errorMessage.empty()) __builtin_trap();
        check(!result.model.pages.empty());
        if (result.success) checkChains(result.model);
    }
    return 0;
}
