/*
 * Checks that a pixbuf library opened by a file name that cannot load reports an error naming that
 * file and leaves its function pointers null, and that shared() returns one process-wide instance
 * that loads and binds its functions.
 */
#include <gtest/gtest.h>

#include "platform/ui/GdkPixbufLibrary.h"

namespace {

TEST(GdkPixbufLibraryTest, ALibraryThatCannotBeLoadedBindsNothing) {
    const GdkPixbufLibrary missing("libzantor-no-such-pixbuf.so.0");
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("libzantor-no-such-pixbuf.so.0"), std::string::npos)
        << missing.error();
    EXPECT_EQ(missing.pixbuf_loader_new, nullptr);
    EXPECT_EQ(missing.pixbuf_new_from_file, nullptr);
}

TEST(GdkPixbufLibraryTest, TheProcessCopyIsLoadedOnce) {
    const GdkPixbufLibrary& library = GdkPixbufLibrary::shared();
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(&GdkPixbufLibrary::shared(), &library);
    EXPECT_NE(library.pixbuf_save_to_buffer, nullptr);
}

}  // namespace
