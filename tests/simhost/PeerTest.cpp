/*
 * Checks how two peer libraries are put on a device root and how they make themselves known to
 * this process: through files, through notifications, and through a loaded library whose classes
 * add a view to the main page. Files are looked up under the fixture's root, while notifications
 * and registered classes belong to the whole process. The calendar's classes stay registered once
 * loaded, so the test for their absence has to come before the one that loads them, and it skips
 * itself otherwise.
 */
#include "LibraryFixture.h"

#include "simhost/peers/Peers.h"
#include "simhost/springboard/SBDashBoardViews.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNotification.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSNumber.h"
#include "substrate/Loader.h"
#include "uikit/UIColor.h"
#include "uikit/UIKitMessages.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

using objc::Ref;
namespace peers = simhost::peers;

namespace {

using Peers = DeviceRootTest;

TEST_F(Peers, ColorFlowFilesFollowTheBootSettings) {
    struct Case {
        bool installed;
        std::optional<bool> lockScreen;
        bool libraryExists, preferencesExist;
        // The value expected under the lock screen key; nullopt means the file is there without
        // that key.
        std::optional<bool> entry;
    };
    // The rows share one root, so each starts from the files the row before left behind. The third
    // must overwrite true with false, and the last must remove both files even though it passes a
    // lock screen setting.
    const Case cases[] = {
        {true, std::nullopt, true, true, std::nullopt},
        {true, true, true, true, true},
        {true, false, true, true, false},
        {false, true, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        peers::installColorFlow(root(), c.installed, c.lockScreen);
        EXPECT_EQ(std::filesystem::exists(underRoot(peers::kColorFlowLibraryPath)), c.libraryExists);
        EXPECT_EQ(std::filesystem::exists(underRoot(peers::kColorFlowPreferencesPath)), c.preferencesExist);
        if (!c.preferencesExist) continue;
        // The reader is given the device path as it stands, while std::filesystem above needs the
        // path under the root.
        Ref<NSDictionary> prefs = foundation::readPropertyListFile<NSDictionary>(peers::kColorFlowPreferencesPath);
        ASSERT_TRUE(prefs);
        auto* entry = prefs->getAs<NSNumber>(peers::kColorFlowLockScreenEnabledKey);
        EXPECT_EQ(entry != nullptr, c.entry.has_value());
        if (entry && c.entry) {
            EXPECT_EQ(entry->boolValue(), *c.entry);
        }
    }
}

TEST_F(Peers, ColorFlowAnnouncesItsColours) {
    std::vector<Ref<NSNotification>> seen;
    auto* center = NSNotificationCenter::defaultCenter();
    // With no filters the observer hears every notification in the process, hence the check of the
    // name's prefix. The Ref keeps each one alive after its posting is over.
    Ref<objc::Object> token = center->addObserver(nullptr, nullptr, nullptr, [&](NSNotification* note) {
        std::string name = stringText(note->name());
        if (name.starts_with("ColorFlow")) seen.push_back(Ref<NSNotification>(note));
    });
    // The green of #102030 is 0x20, or 32 / 255, about 0.125. The suffix :0.5 becomes the alpha.
    // The third text is no colour, so its key is left out and the text is logged, while the other
    // entries still go out.
    peers::postColorFlowColorization("#102030", "#FFFFFF:0.5", "not a colour", true);
    peers::postColorFlowReversion();
    // The observer writes to a local vector by reference, so it must be gone before the first
    // ASSERT can leave the test.
    center->removeObserver(token);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(stringText(seen[0]->name()), peers::kColorizationNotification);
    NSDictionary* info = seen[0]->userInfo();
    ASSERT_TRUE(info);
    auto* background = info->getAs<UIColor>("BackgroundColor");
    ASSERT_TRUE(background);
    EXPECT_NEAR(background->green(), 0x20 / 255.0, 1e-9);
    EXPECT_DOUBLE_EQ(info->getAs<UIColor>("PrimaryColor")->alpha(), 0.5);
    EXPECT_EQ(info->get("SecondaryColor"), nullptr);
    EXPECT_TRUE(logged("not a colour"));
    EXPECT_TRUE(info->getAs<NSNumber>("IsBackgroundDark")->boolValue());
    EXPECT_EQ(stringText(seen[1]->name()), peers::kReversionNotification);
    EXPECT_EQ(seen[1]->userInfo(), nullptr);
}

TEST_F(Peers, WithoutTheCalendarNothingJoinsThePage) {
    // Only meaningful while the peer was never loaded into this process.
    if (objc::objc_getClass("CFLSBDashBoardViewControllerBase")) GTEST_SKIP() << "the peer is already loaded";
    Ref<SBDashBoardMainPageView> page = UIView::create<SBDashBoardMainPageView>(CGRectMake(0, 0, 375, 667));
    size_t before = page->subviews().size();
    // Without the class there is no controller to return, and the page must be left untouched.
    EXPECT_FALSE(peers::addCalendarViews(page.get()));
    EXPECT_EQ(page->subviews().size(), before);
}

TEST_F(Peers, CalendarLibraryRegistersItsClassesAndJoinsTheMainPage) {
    ASSERT_TRUE(peers::installCalendar(root(), true));
    ASSERT_TRUE(std::filesystem::exists(underRoot(peers::kCalendarLibraryPath)));
    // Loading is what registers the classes checked below; installing only puts the file in place.
    std::vector<substrate::LoadedLibrary> loaded = substrate::loadDynamicLibraries(root());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].name, "CalendarforLockscreen2.dylib");
    for (const char* name : {"CFLSBDashBoardViewControllerBase", "CFLEventTable", "CFLCollectionFooterView"})
        EXPECT_NE(objc::objc_getClass(name), nullptr) << name;

    // Another boot on this root installs the library again while this
    // process has it loaded: a new file takes its name and the mapped one
    // stays as it is (written over in place, it changed under this
    // process, which crashed at its next call into it); no copy is left.
    const std::filesystem::path library = underRoot(peers::kCalendarLibraryPath);
    // The inode tells a replaced file from one written over in place. The old file is still
    // mapped, so its inode number cannot be given to the new one and the two are sure to differ.
    struct stat mapped {};
    ASSERT_EQ(stat(library.c_str(), &mapped), 0);
    ASSERT_TRUE(peers::installCalendar(root(), true));
    struct stat installed {};
    ASSERT_EQ(stat(library.c_str(), &installed), 0);
    EXPECT_NE(installed.st_ino, mapped.st_ino);
    for (const auto& entry : std::filesystem::directory_iterator(library.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".installing-"), std::string::npos) << entry.path();

    Ref<SBDashBoardMainPageView> page = UIView::create<SBDashBoardMainPageView>(CGRectMake(0, 0, 375, 667));
    size_t before = page->subviews().size();
    Ref<objc::Object> controller = peers::addCalendarViews(page.get());
    ASSERT_TRUE(controller);
    // The message is built here from its selector text, and the reply is read as the long declared
    // with it.
    const objc::Message<long()> presentationPriority{"presentationPriority"};
    EXPECT_EQ(send(controller, presentationPriority), 2);
    ASSERT_EQ(page->subviews().size(), before + 1);
    UIView* container = page->subviews().back().get();
    // The container's children are checked only after this pass, which also gives the table its
    // frame.
    send(container, sdk::layoutIfNeeded);
    ASSERT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(container->subviews()[0]->isa()->name(), "CFLEventTable");
    EXPECT_EQ(container->subviews()[1]->isa()->name(), "CFLCollectionFooterView");
    CGRect table = send(container->subviews()[0].get(), sdk::frame);
    // The table starts at 55 percent of the page's height: 0.55 * 667 = 366.85.
    EXPECT_NEAR(table.origin.y, 0.55 * 667, 1e-9);
    EXPECT_GT(table.size.height, 0);

    // Uninstalling also reports success. It removes the file only; the classes stay registered in
    // this process.
    EXPECT_TRUE(peers::installCalendar(root(), false));
    EXPECT_FALSE(std::filesystem::exists(underRoot(peers::kCalendarLibraryPath)));
}

} // namespace
