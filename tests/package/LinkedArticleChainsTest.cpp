/*
 * Tests buildLinkedArticleChains on small publication texts parsed by readPublicationText. Objects
 * of type 24 that name the same FILENAME, compared without regard to case, form one chain in page
 * order. loadsFile tells whether the chain's text comes from that file, which depends on whether
 * the first article has its own TEXT. read parses a CRLF text and returns its model, and namesOf
 * lists a chain's article names in order.
 */
#include "package/LinkedArticleChains.h"

#include "package/PublicationTextReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet {
namespace {

PublicationModel read(const std::string& text) {
    MemoryInputStream stream(text);
    PublicationReadResult result = readPublicationText(stream);
    // A parse failure is reported but the model is still returned, so the chain checks then fail
    // as well.
    EXPECT_TRUE(result.success) << result.errorMessage;
    return std::move(result.model);
}

std::vector<std::string> namesOf(const LinkedArticleChain& chain) {
    std::vector<std::string> names;
    for (const ObjectDefinition* article : chain.articles)
        names.push_back(article->name);
    return names;
}

TEST(LinkedArticleChains, ArticlesNamingOneFileChainInPageOrderWhateverTheCase) {
    // The master page comes first even though it is written last, and a group's articles
    // stand where the group stands.
    const PublicationModel model = read("NEWPAGE=One\r\n"
                                        "OBJECTTYPE=24\r\nNAME=first\r\nFILENAME=story.txt\r\n"
                                        "NEWPAGE=Two\r\n"
                                        "OBJECTTYPE=2\r\nNAME=group\r\nGROUPBEGIN\r\n"
                                        "OBJECTTYPE=24\r\nNAME=grouped\r\nFILENAME=STORY.TXT\r\n"
                                        "GROUPEND\r\n"
                                        "OBJECTTYPE=24\r\nNAME=other\r\nFILENAME=notes.txt\r\n"
                                        "TEXT=Written here\r\n"
                                        "OBJECTTYPE=24\r\nNAME=nofile\r\n"
                                        "NEWPAGE=Three\r\n"
                                        "OBJECTTYPE=24\r\nNAME=last\r\nFILENAME=Story.txt\r\n"
                                        "MASTERPAGE\r\n"
                                        "OBJECTTYPE=24\r\nNAME=master\r\nFILENAME=notes.txt\r\n");
    // nofile has no FILENAME and joins no chain. other has its own TEXT, but it comes after
    // master, and master has none.
    const std::vector<LinkedArticleChain> chains = buildLinkedArticleChains(model);
    ASSERT_EQ(chains.size(), 2u);

    // story.txt, STORY.TXT and Story.txt merge into one chain, which keeps the spelling of its
    // first article.
    EXPECT_EQ(chains[0].fileName, "notes.txt");
    EXPECT_EQ(namesOf(chains[0]), (std::vector<std::string>{"master", "other"}));
    EXPECT_TRUE(chains[0].loadsFile) << "the master page's article has no text of its own";

    EXPECT_EQ(chains[1].fileName, "story.txt");
    EXPECT_EQ(namesOf(chains[1]), (std::vector<std::string>{"first", "grouped", "last"}));
    EXPECT_TRUE(chains[1].loadsFile);
}

TEST(LinkedArticleChains, AChainWhoseFirstArticleHasTextDoesNotLoadTheFile) {
    const PublicationModel model = read("NEWPAGE=One\r\n"
                                        "OBJECTTYPE=24\r\nNAME=a\r\nFILENAME=x.txt\r\nTEXT=Own\r\n"
                                        "NEWPAGE=Two\r\n"
                                        "OBJECTTYPE=24\r\nNAME=b\r\nFILENAME=x.txt\r\n");
    const std::vector<LinkedArticleChain> chains = buildLinkedArticleChains(model);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(namesOf(chains[0]), (std::vector<std::string>{"a", "b"}));
    // The first article, a, has its own text "Own", so the file is not loaded even though b has no
    // text.
    EXPECT_FALSE(chains[0].loadsFile);
}

TEST(LinkedArticleChains, APublicationWithoutLinkedArticlesHasNoChains) {
    // An object of type 10 that names a FILENAME does not count as a linked article.
    EXPECT_TRUE(buildLinkedArticleChains(read("NEWPAGE=One\r\nOBJECTTYPE=10\r\n"
                                              "FILENAME=story.txt\r\n"))
                    .empty());
}

} // namespace
} // namespace tomelet
