/*
 * Writes a demo game installation into a directory. It creates the screenshot folder, writes the
 * config, and builds every archive in memory from each subsystem's demo content, the race and the
 * ghost. It then copies into the English menu the members it lacks from the German one, and only
 * then writes the six archive files, the music and the movies. Each step reports failure through
 * the shared error string, and the && chains stop at the first step that fails, so error holds
 * that step's message alone.
 */
#include "kit/DemoInstallation.h"

#include <string_view>

#include "core/files/FileSystem.h"
#include "kit/ConfigWriter.h"
#include "kit/anim/DemoAnimations.h"
#include "kit/content/DemoContent.h"
#include "kit/font/DemoFonts.h"
#include "kit/hud/HudPictures.h"
#include "kit/laps/DemoGhost.h"
#include "kit/menu/DemoMenu.h"
#include "kit/motion/DemoMotions.h"
#include "kit/race/DemoRace.h"
#include "kit/season/PreRacePictures.h"
#include "kit/setup/DemoTelemetry.h"
#include "kit/setup/SetupPictures.h"
#include "kit/sound/DemoMovies.h"
#include "kit/sound/DemoMusic.h"
#include "kit/sound/DemoSounds.h"
#include "kit/startup/StartScreen.h"
#include "kit/world/DemoObjects.h"

namespace kit
{
namespace
{
// Each subsystem's demo content adds its members here.
bool FillArchives(DemoArchives& archives, std::string& error)
{
    // Short-circuit order: the first adder that returns false skips all later ones and leaves its
    // message in error. The pre-race pictures are added twice, German ones into menu and English
    // ones into englishMenu.
    return AddDemoSounds(archives.menu, error) && AddDemoMenuSounds(archives.menu, error) &&
           AddDemoFonts(archives, error) && AddDemoAnimations(archives.menu, error) &&
           AddStartScreen(archives.menu, error) && AddDemoObjects(archives.objects, error) &&
           AddDemoMenu(archives, error) && AddDemoMotions(archives.menu, error) &&
           AddDemoContent(archives, error) && AddDemoHudPictures(archives, error) &&
           AddDemoTelemetry(archives, error) && AddSetupPictures(archives, error) &&
           AddPreRacePictures(archives.menu, Language::German, error) &&
           AddPreRacePictures(archives.englishMenu, Language::English, error);
}

bool WriteArchive(const std::string& path, const CprWriter& archive, std::string& error)
{
    // The parent directory is cut from the path at its last slash and made before the file, so the
    // nested paths like archives/deutsch/ exist before the archive is written; archive.Build()
    // produces the whole archive's bytes at once.
    if (!files::MakeDirectories(path.substr(0, path.rfind('/'))) ||
        !files::ReplaceAtomically(path, archive.Build()))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteArchives(const std::string& directory, const DemoArchives& archives, std::string& error)
{
    // Pairs each archive with its path under the installation; the members are references to the
    // caller's archives, so the table holds no copies.
    const struct
    {
        std::string_view path;
        const CprWriter& archive;
    } kFiles[] = {
        {"archives/data.cpr", archives.data},
        {"archives/patch.cpr", archives.patch},
        {"archives/objects.cpr", archives.objects},
        {"archives/textures.cpr", archives.textures},
        {"archives/deutsch/menu.cpr", archives.menu},
        {"archives/english/menu.cpr", archives.englishMenu},
    };
    // Writes in table order and stops at the first archive that fails, leaving the earlier ones on
    // disk.
    for (const auto& file : kFiles)
    {
        if (!WriteArchive(directory + "/" + std::string(file.path), file.archive, error))
        {
            return false;
        }
    }
    return true;
}
}  // namespace

bool WriteDemoInstallation(const std::string& directory, std::string& error)
{
    // The game writes screenshots into "graps/" but never creates it.
    if (!files::MakeDirectories(directory + "/graps"))
    {
        error = "cannot create " + directory + "/graps";
        return false;
    }
    // AddMissingFrom runs after FillArchives and AddDemoRace have added their members, and before
    // WriteArchives, so the written English menu is complete.
    DemoArchives archives;
    return WriteConfig(directory + "/config.dat", DemoConfig(), error) &&
           FillArchives(archives, error) && AddDemoRace(archives, directory, error) &&
           AddDemoGhost(directory, error) &&
           archives.englishMenu.AddMissingFrom(archives.menu, error) &&
           WriteArchives(directory, archives, error) && WriteDemoMusic(directory, error) &&
           WriteDemoMovies(directory, error);
}
}  // namespace kit
