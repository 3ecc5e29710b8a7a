/*
 * Opens the set-up screen's sub-pages over its main page: the file requester for loading or saving
 * a set-up of the race's bike class, and the circuit information page. `m_pages` holds which page
 * is open, and `LeaveSubPage` reads it to decide what to close. Every open begins with
 * `LeaveSubPage`, so only one sub-page is up at a time. Every change ends with `MarkAll` so the
 * whole screen repaints. While the requester is open it is given the repaint lists in `m_marks`,
 * and it is detached from them on leaving.
 */
#include "setup/SetupSubPages.h"

#include <string>

#include "app/settings/MenuState.h"
#include "core/files/FileSystem.h"
#include "setup/SetupFiles.h"
#include "setup/SetupIconBar.h"
#include "setup/SetupPanels.h"
#include "setup/SetupScreenContext.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/FileRequester.h"

namespace
{
// Any language other than English gets the German title, and any page other than `LoadSetup` gets
// the save title.
std::string RequesterTitle(SetupPage page, Language language)
{
    const bool english = language == Language::English;
    if (page == SetupPage::LoadSetup)
    {
        return english ? "Load Setup" : "Setup Laden";
    }
    return english ? "Save Setup" : "Setup Sichern";
}
}  // namespace

// The class's folder is made when it is missing.
bool SetupSubPages::OpenRequester(SetupPage page)
{
    // Closes whatever sub-page is open first, so the page stack is back on the main page before
    // `OpenPage`.
    LeaveSubPage();
    const std::string folder = SetupClassDirectory(m_context.race->bikeClass);
    g_fileRequester.Open(page == SetupPage::LoadSetup ? FileRequester::kPickFile
                                                      : FileRequester::kTypeName);
    g_fileRequester.MoveTo(FileRequester::kDefaultX, FileRequester::kDefaultY);
    // A first failure to enter the folder is taken as the folder missing. It is created and
    // entered once more; if that also fails, the requester is closed again and `OpenPage` is never
    // reached.
    if (!g_fileRequester.SetDirectory(folder))
    {
        files::MakeDirectories(folder);
        if (!g_fileRequester.SetDirectory(folder))
        {
            g_fileRequester.Close();
            return false;
        }
    }
    m_pages.OpenPage(page);
    m_icons.Select(page == SetupPage::LoadSetup ? kLoadIcon : kSaveIcon);
    g_fileRequester.ScanDirectory("");
    g_fileRequester.SetLabels(
        FileRequester::LanguageLabels(static_cast<int32_t>(ToIndex(m_context.language))));
    g_fileRequester.SetTitle(RequesterTitle(page, m_context.language));
    // The requester marks its repaints in the screen's own two lists until `LeaveSubPage` detaches
    // them.
    g_fileRequester.SetDirtyLists(&m_marks.First(), &m_marks.Second());
    m_marks.MarkAll();
    return true;
}

// Read and write errors are not reported: after a failed load the pages show the record as it
// stands.
void SetupSubPages::FinishRequester()
{
    std::string name;
    // `kPending` returns with everything still open, so this can be polled every frame until the
    // requester answers.
    const int32_t result = g_fileRequester.GetResult(&name);
    if (result == FileRequester::kPending)
    {
        return;
    }
    // Any other answer, or a name for which `SetupFilePath` yields no path, closes the requester
    // without touching a file.
    if (result == FileRequester::kAccepted)
    {
        if (const auto path = SetupFilePath(m_context.race->bikeClass, name))
        {
            if (m_pages.Page() == SetupPage::LoadSetup)
            {
                m_pages.LoadSetupFile(*path);
                // A load replaces the record, so the tyre buttons are brought back in line with
                // it.
                m_panels.SyncTyreButtons(m_pages);
            }
            else
            {
                m_pages.SaveSetupFile(*path);
            }
        }
    }
    LeaveSubPage();
    m_icons.Select(-1);
    m_marks.MarkAll();
}

void SetupSubPages::OpenCircuitInfo()
{
    LeaveSubPage();
    m_pages.OpenPage(SetupPage::CircuitInfo);
    m_icons.Select(kCircuitIcon);
    // Emptied before `Open` fills it, so no gadget from an earlier opening remains.
    m_circuitPanel = {};
    CircuitInfoScreen::Open(m_circuitPanel,
                            m_context.settings != nullptr ? *m_context.settings : g_menuState,
                            m_context.session);
    m_marks.MarkAll();
}

void SetupSubPages::CloseCircuitInfo()
{
    LeaveSubPage();
    m_icons.Select(-1);
    m_marks.MarkAll();
}

void SetupSubPages::LeaveSubPage()
{
    const SetupPage page = m_pages.Page();
    // Only these three pages close anything. On any other page it returns before `LeavePage`, so
    // calling it on the main page does nothing.
    if (page == SetupPage::LoadSetup || page == SetupPage::SaveSetup)
    {
        g_fileRequester.Close();
        g_fileRequester.SetDirtyLists(nullptr, nullptr);
    }
    else if (page == SetupPage::CircuitInfo)
    {
        CircuitInfoScreen::Close();
        m_circuitPanel = {};
    }
    else
    {
        return;
    }
    m_pages.LeavePage();
}

bool SetupSubPages::HandleCircuitInput(int32_t x, int32_t y, bool press)
{
    if (m_pages.Page() != SetupPage::CircuitInfo)
    {
        return false;
    }
    Gadget* hit = FindGadgetAt(m_circuitPanel, x, y);
    // Hover is updated on every call, pressed or not, and its repaints go into both lists.
    UpdateGadgetHover(m_circuitPanel, hit, m_marks.First(), m_marks.Second());
    if (press && hit == &CircuitInfoScreen::OkGadget())
    {
        CloseCircuitInfo();
    }
    // True whenever the page is open, hit or not, so the caller passes the mouse to nothing else.
    return true;
}
