// vk.ini on the file systems a user's machine has: links, files and folders
// the user may not write, FIFOs and devices, what a killed save leaves. Each
// case is set up in a tree of its own and run in a child process (so that a
// save that blocks is ended, and seen as such), as the unprivileged user
// nobody where permissions matter: the tests run as root, whom no mode bit
// stops. The whole tree is compared afterwards, owners and modes included.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "settings/progress_history.h"
#include "settings/settings_folder.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

// The tests run the program's save, load and history append on real files and compare the whole
// tree afterwards. makeTree builds a case's tree from Entry values, and runInChild forks a child
// that works in it, often as another user. The child inherits the program state the parent has
// just set; its results come back only as text that report writes to a pipe and parse turns into
// an Outcome. The parent, still root, then takes a snapshot of the tree, and describe turns it and
// the expected entries into text to compare.
struct Owner {
  uid_t uid;
  gid_t gid;
};
constexpr Owner ROOT{0, 0};
constexpr Owner USER{65534, 65534};  // nobody:nogroup
// With mode 0664 nobody may write such a file through its group, though only root could make a new
// file with that owner.
constexpr Owner ROOT_USER_GROUP{0, 65534};

enum class Kind { File, Folder, Link, Fifo, HardLink };

// One name in a case's tree. `data` is a file's bytes, a link's target, or
// for a hard link (set-up only) the name it shares its file with.
struct Entry {
  // Relative to the tree's root. Entries are made in list order, so a folder comes before what it
  // holds.
  std::string path;
  Kind kind;
  std::string data;
  mode_t mode;
  Owner owner;
};

Entry file(std::string path, std::string bytes, mode_t mode = 0644, Owner owner = USER) {
  return {std::move(path), Kind::File, std::move(bytes), mode, owner};
}
Entry folder(std::string path, mode_t mode = 0755, Owner owner = USER) {
  return {std::move(path), Kind::Folder, "", mode, owner};
}
// The mode and owner are fillers: make does not apply them to a link and describe does not print
// them.
Entry link(std::string path, std::string target) { return {std::move(path), Kind::Link, std::move(target), 0, ROOT}; }
Entry fifo(std::string path) { return {std::move(path), Kind::Fifo, "", 0644, ROOT}; }
Entry hardLink(std::string path, std::string to) { return {std::move(path), Kind::HardLink, std::move(to), 0, ROOT}; }

// The volume and high score differ in OLD, STALE and NEW, so the bytes found show which of them a
// file came from.
const std::string OLD = "VOLUME=80\r\nHISCORE=42\r\n";
const std::string STALE = "VOLUME=7\r\nHISCORE=77\r\n";
// What save writes for the volume and high score the save cases set.
constexpr int32_t SAVED_VOLUME = 33;
constexpr int32_t SAVED_HIGH_SCORE = 250;
const std::string NEW = "VOLUME=33\r\nHISCORE=250\r\n";

// Every case's tree also holds a file outside the settings folder that no
// save may touch.
const std::vector<Entry> EVERY_TREE = {folder("outside", 0755, ROOT), file("outside/victim", "precious", 0644, ROOT)};

std::string escaped(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

// One line an entry, in the order of their names, so that a failure shows
// the whole tree as it is and as it should be.
std::string describe(std::vector<Entry> entries) {
  // A directory walk gives names in no fixed order, and the expected list has the order its case
  // was written in, so both are sorted before they are compared.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
  std::ostringstream out;
  for (const Entry& e : entries) {
    out << e.path << ' ';
    switch (e.kind) {
      case Kind::Link:
        out << "-> " << e.data << '\n';
        continue;
      case Kind::File:
        out << "file \"" << escaped(e.data) << "\" ";
        break;
      case Kind::Folder:
        out << "folder ";
        break;
      case Kind::Fifo:
        out << "fifo ";
        break;
      case Kind::HardLink:
        out << "hard link ";
        break;
    }
    out << std::oct << e.mode << std::dec << ' ' << e.owner.uid << ':' << e.owner.gid << '\n';
  }
  return out.str();
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Lists what is below root but not root itself. The walk does not go into links to folders, and
// lstat looks at the link rather than its target, so a link that save replaced by a file shows up
// as a file. A second hard link shows as a file of its own.
std::vector<Entry> snapshot(const fs::path& root) {
  std::vector<Entry> entries;
  for (const fs::directory_entry& d : fs::recursive_directory_iterator(root)) {
    struct stat info {};
    if (::lstat(d.path().c_str(), &info) != 0) ADD_FAILURE() << "cannot stat " << d.path();
    const std::string name = d.path().lexically_relative(root).string();
    const Owner owner{info.st_uid, info.st_gid};
    const mode_t mode = info.st_mode & 07777;
    if (S_ISLNK(info.st_mode))
      entries.push_back(link(name, fs::read_symlink(d.path()).string()));
    else if (S_ISDIR(info.st_mode))
      entries.push_back(folder(name, mode, owner));
    else if (S_ISFIFO(info.st_mode))
      entries.push_back({name, Kind::Fifo, "", mode, owner});
    else
      entries.push_back(file(name, contents(d.path()), mode, owner));
  }
  return entries;
}

// Must run as root: it gives files away with chown, and it puts files into folders already set to
// a mode such as 0555. A failure ends only this call, so makeTree goes on with the next entry.
void make(const fs::path& root, const Entry& e) {
  const fs::path path = root / e.path;
  bool made = true;
  switch (e.kind) {
    case Kind::File:
      std::ofstream(path, std::ios::binary) << e.data;
      break;
    case Kind::Folder:
      made = ::mkdir(path.c_str(), 0700) == 0;
      break;
    case Kind::Fifo:
      made = ::mkfifo(path.c_str(), 0600) == 0;
      break;
    // A link's own owner and mode do not matter; a hard link has its file's.
    case Kind::Link:
      // Returns before chown and chmod, which follow links and would change the target, /dev/null
      // in one case.
      if (::symlink(e.data.c_str(), path.c_str()) != 0) FAIL() << "cannot make the link " << e.path;
      return;
    case Kind::HardLink:
      // The name shared must already have been made, so the file is listed before its hard link.
      if (::link((root / e.data).c_str(), path.c_str()) != 0) FAIL() << "cannot make the hard link " << e.path;
      return;
  }
  // chmod comes last because the umask narrows the mode a file is created with, and chown may
  // clear set-id bits.
  if (!made || ::chown(path.c_str(), e.owner.uid, e.owner.gid) != 0 || ::chmod(path.c_str(), e.mode) != 0)
    FAIL() << "cannot set up " << e.path;
}

// What the settings file did in the child: its result, the volume messages,
// the values it left and the message boxes shown.
struct Outcome {
  // Stays false unless the child's report was read, so that callers can tell a lost report from a
  // failed save.
  bool finished = false;
  bool result = false;
  std::vector<uint32_t> midi;
  int32_t volume = 0;
  int32_t highScore = 0;
  std::vector<std::string> boxes;  // text, then caption
};

// Runs in the child. The first line holds the result, volume, high score, number of MIDI messages
// and the messages themselves; the boxes follow, and a box text with line breaks takes several
// lines. A load that set volume 80 and high score 42 with one message ends its first line in "80
// 42 1 5244848".
std::string report(bool result) {
  std::ostringstream out;
  out << result << ' ' << running().midiOut.volume() << ' ' << running().appState.highScore() << ' ' << program::log().midi.size();
  for (uint32_t m : program::log().midi) out << ' ' << m;
  out << '\n';
  for (const auto& [text, caption] : program::log().messageBoxes) out << text << '\n' << caption << '\n';
  return out.str();
}

Outcome parse(const std::string& text) {
  Outcome o;
  std::istringstream in(text);
  size_t count = 0;
  if (!(in >> o.result >> o.volume >> o.highScore >> count)) return o;
  o.midi.resize(count);
  for (uint32_t& m : o.midi) in >> m;
  // Skips the line break after the last number, which getline would otherwise return as an empty
  // box line.
  in.ignore(1);
  for (std::string line; std::getline(in, line);) o.boxes.push_back(line);
  o.finished = true;
  return o;
}

// Longer than any load or save takes; a child still running then is blocked.
constexpr unsigned CHILD_SECONDS = 10;

// Runs `operation` in a child working in `root`, the settings folder set to
// "folder" in it, as nobody when `asUser`.
template <typename Operation>
Outcome runInChild(const fs::path& root, bool asUser, Operation operation) {
  // Results cross by this pipe because after the fork nothing the child changes in memory reaches
  // the parent.
  int channel[2];
  if (::pipe(channel) != 0) {
    ADD_FAILURE() << "no pipe to the child";
    return {};
  }
  const pid_t pid = ::fork();
  // The child leaves by _exit, so that it neither returns into the test runner nor flushes output
  // buffers copied from the parent. The status tells the stage that failed: 2 for the working
  // folder, 3 for the change of user, 4 for the report; an operation can add its own.
  if (pid == 0) {
    ::close(channel[0]);
    ::alarm(CHILD_SECONDS);
    ::umask(022);
    // Done while still root, since the folders above the tree need not be open to nobody; from
    // here on the relative names need only the tree itself.
    if (::chdir(root.c_str()) != 0) ::_exit(2);
    setSettingsFolder("folder");
    // Groups go first and the user id last, as a process that has given up root may no longer
    // change its groups. Real, effective and saved ids are all set, so root cannot be taken back.
    if (asUser && (::setgroups(0, nullptr) != 0 || ::setresgid(USER.gid, USER.gid, USER.gid) != 0 ||
                   ::setresuid(USER.uid, USER.uid, USER.uid) != 0))
      ::_exit(3);
    const std::string text = report(operation());
    const bool sent = ::write(channel[1], text.data(), text.size()) == ssize_t(text.size());
    ::_exit(sent ? 0 : 4);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[512];
  // Read to the end of the stream before waitpid, or a child with a report larger than the pipe
  // holds would block in write while the parent waits for it. The end comes because the parent has
  // closed its own writing end, and it comes too when the alarm kills the child.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, size_t(n));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The alarm's default action kills the child, so SIGALRM as the cause of death means it was
    // still running when its time was up.
    ADD_FAILURE() << "the child " << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM
                                          ? "was still blocked after " + std::to_string(CHILD_SECONDS) + " s"
                                          : "ended with status " + std::to_string(status));
    return {};
  }
  const Outcome outcome = parse(text);
  if (!outcome.finished) ADD_FAILURE() << "the child's report cannot be read: " << text;
  return outcome;
}

struct SettingsFileSystem : ::testing::Test {
  fs::path root;
  fs::path disk;  // where a full disk is mounted, if one is

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "setting up files of other owners needs root";
    program::restart();
  }
  void TearDown() override { removeTree(); }

  void makeTree(const std::vector<Entry>& entries) {
    // Each case starts from a fresh tree, and a disk mounted for the case before is gone.
    removeTree();
    std::string pattern = (fs::current_path() / "tree-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern is the real name only after this call; root is
    // set after that, which keeps removeTree from a folder that was never made.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Searchable by nobody, as a home folder is by its owner.
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    for (const std::vector<Entry>* list : {&EVERY_TREE, &entries})
      for (const Entry& e : *list) make(root, e);
  }
  // Works with nothing made, as after a skipped SetUp, and twice over, since both names are
  // cleared.
  void removeTree() {
    std::error_code ignored;
    // The mount goes first: while it is there its folder cannot be removed. MNT_DETACH takes it
    // out of the tree even if something still uses it.
    if (!disk.empty()) ::umount2(disk.c_str(), MNT_DETACH);
    disk.clear();
    if (!root.empty()) fs::remove_all(root, ignored);
    root.clear();
  }

  // A small file system of its own on the tree's settings folder, filled up
  // by a file of root's; false where no file system can be mounted here.
  bool mountFullDisk(const Entry& settingsFolder, const std::vector<Entry>& inside) {
    // The folder must already be there, without its contents: the mount hides what lies in it, so
    // the other entries are made afterwards, on the new disk.
    const fs::path path = root / settingsFolder.path;
    std::ostringstream data;
    // The top of the new file system takes the place of the folder, so it is given the folder's
    // mode and owner, the mode in octal as tmpfs reads it.
    data << "size=64k,mode=" << std::oct << settingsFolder.mode << std::dec << ",uid=" << settingsFolder.owner.uid
         << ",gid=" << settingsFolder.owner.gid;
    if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, data.str().c_str()) != 0) return false;
    disk = path;
    for (const Entry& e : inside) make(root, e);
    const int fd = ::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const std::string page(4096, 'f');
    // Whole pages until a write fails, then single bytes, so that no room is left that a short
    // write could still use.
    while (::write(fd, page.data(), page.size()) > 0) {
    }
    while (::write(fd, page.data(), 1) > 0) {
    }
    ::close(fd);
    struct statvfs space {};
    EXPECT_EQ(::statvfs(path.c_str(), &space), 0);
    EXPECT_EQ(space.f_bavail, 0u) << "the disk is not full";
    return true;
  }

  static std::vector<Entry> withEveryTree(std::vector<Entry> entries) {
    entries.insert(entries.end(), EVERY_TREE.begin(), EVERY_TREE.end());
    return entries;
  }
};

// The exit's failed save: the box's text as it always was, then the file and,
// where the system gave one, the reason, a line each; the caption last.
bool isFileOpenErrorBox(const std::vector<std::string>& lines) {
  // report's text is split at its line breaks, so one box gives three or four lines. A second box
  // would add at least two and fail the count.
  return (lines.size() == 3 || lines.size() == 4) && lines.front() == "File Open Error !!" &&
         lines[1] == "folder/vk.ini" && lines.back() == "Error";
}

TEST_F(SettingsFileSystem, SaveWritesWhatCreatingTheFileAnewWouldAndNothingElse) {
  struct Case {
    const char* what;
    bool asUser;
    std::vector<Entry> before;
    // Also decides the result: a save that shows a box must return false, and one that returns
    // true must show none.
    bool box;
    std::vector<Entry> after;
  };
  // The trees force the writes in place: a 0555 folder takes no new file, only root could give a
  // new file to root, and a replaced vk.ini would leave its second hard link with OLD. A new file
  // is 0644 under the umask of 022, and the one root makes where there was no vk.ini belongs to
  // root.
  const Case cases[] = {
      {"no file: made with the umask's mode", true, {folder("folder")}, false,
       {folder("folder"), file("folder/vk.ini", NEW)}},
      {"an old file: replaced, its mode kept", true, {folder("folder"), file("folder/vk.ini", OLD, 0600)}, false,
       {folder("folder"), file("folder/vk.ini", NEW, 0600)}},
      {"saved by root: the user's file stays the user's", false,
       {folder("folder"), file("folder/vk.ini", OLD, 0640)}, false,
       {folder("folder"), file("folder/vk.ini", NEW, 0640)}},
      {"a temporary file left by a killed save is removed", true,
       {folder("folder"), file("folder/vk.ini", OLD), file("folder/vk.ini.tmp", STALE)}, false,
       {folder("folder"), file("folder/vk.ini", NEW)}},
      {"a temporary file left, and no vk.ini", true, {folder("folder"), file("folder/vk.ini.tmp", STALE, 0600)},
       false, {folder("folder"), file("folder/vk.ini", NEW)}},
      {"a link planted at the temporary name is not followed", false,
       {folder("folder"), file("folder/vk.ini", OLD), link("folder/vk.ini.tmp", "../outside/victim")}, false,
       {folder("folder"), file("folder/vk.ini", NEW)}},
      {"a dangling planted link makes nothing where it points", false,
       {folder("folder"), link("folder/vk.ini.tmp", "../outside/made")}, false,
       {folder("folder"), file("folder/vk.ini", NEW, 0644, ROOT)}},
      {"links to vk.ini are written through and stay links", true,
       {folder("folder"), folder("linked"), file("linked/real.ini", OLD, 0640),
        link("folder/vk.ini", "chain.ini"), link("folder/chain.ini", "../linked/real.ini")},
       false,
       {folder("folder"), folder("linked"), file("linked/real.ini", NEW, 0640), link("folder/vk.ini", "chain.ini"),
        link("folder/chain.ini", "../linked/real.ini")}},
      {"a dangling link to vk.ini makes the file it names", true,
       {folder("folder"), folder("linked"), link("folder/vk.ini", "../linked/made.ini")}, false,
       {folder("folder"), folder("linked"), file("linked/made.ini", NEW), link("folder/vk.ini", "../linked/made.ini")}},
      {"a read-only vk.ini is refused", true, {folder("folder"), file("folder/vk.ini", OLD, 0444)}, true,
       {folder("folder"), file("folder/vk.ini", OLD, 0444)}},
      {"another's vk.ini is refused", true, {folder("folder"), file("folder/vk.ini", OLD, 0644, ROOT)}, true,
       {folder("folder"), file("folder/vk.ini", OLD, 0644, ROOT)}},
      {"an unreadable vk.ini keeps its high score", true, {folder("folder"), file("folder/vk.ini", OLD, 0600, ROOT)},
       true, {folder("folder"), file("folder/vk.ini", OLD, 0600, ROOT)}},
      {"a link to a read-only file is refused", true,
       {folder("folder"), folder("linked"), file("linked/real.ini", OLD, 0444),
        link("folder/vk.ini", "../linked/real.ini")},
       true,
       {folder("folder"), folder("linked"), file("linked/real.ini", OLD, 0444),
        link("folder/vk.ini", "../linked/real.ini")}},
      {"a folder that takes no new file: vk.ini written in place", true,
       {folder("folder", 0555), file("folder/vk.ini", OLD, 0640)}, false,
       {folder("folder", 0555), file("folder/vk.ini", NEW, 0640)}},
      {"a folder that takes no new file, and no vk.ini", true, {folder("folder", 0555)}, true,
       {folder("folder", 0555)}},
      {"a file the user writes as one of its group: written in place, its owner kept", true,
       {folder("folder"), file("folder/vk.ini", OLD, 0664, ROOT_USER_GROUP)}, false,
       {folder("folder"), file("folder/vk.ini", NEW, 0664, ROOT_USER_GROUP)}},
      {"a file with a second hard link: both names see the new bytes", false,
       {folder("folder"), file("folder/vk.ini", OLD), folder("linked"), hardLink("linked/twin", "folder/vk.ini")},
       false, {folder("folder"), file("folder/vk.ini", NEW), folder("linked"), file("linked/twin", NEW)}},
      {"a FIFO never blocks the save", false, {folder("folder"), fifo("folder/vk.ini")}, true,
       {folder("folder"), fifo("folder/vk.ini")}},
      {"a link to a device is refused and stays", false, {folder("folder"), link("folder/vk.ini", "/dev/null")}, true,
       {folder("folder"), link("folder/vk.ini", "/dev/null")}},
      {"a link that leads to itself is refused", false, {folder("folder"), link("folder/vk.ini", "vk.ini")}, true,
       {folder("folder"), link("folder/vk.ini", "vk.ini")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeTree(c.before);
    program::restart();
    // Set in the parent before the fork, so the child starts with these values; its own changes
    // die with it.
    running().midiOut.setVolume(SAVED_VOLUME);
    running().appState.setHighScore(SAVED_HIGH_SCORE);
    const Outcome got = runInChild(root, c.asUser, [] { return running().settingsFile.save(); });
    if (!got.finished) continue;  // runInChild has said why
    EXPECT_EQ(got.result, !c.box);
    EXPECT_TRUE(c.box ? isFileOpenErrorBox(got.boxes) : got.boxes.empty()) << ::testing::PrintToString(got.boxes);
    // Comparing the whole tree also catches a temporary file left behind and a change to
    // outside/victim.
    EXPECT_EQ(describe(snapshot(root)), describe(withEveryTree(c.after)));
  }
}

// A stranger's files, a full disk and an exit nobody can answer: a save or a
// record's append either does its whole job or changes nothing and says so.
TEST_F(SettingsFileSystem, NoStrangersFileIsChangedAndNoFailurePassesInSilence) {
  // SaveOnSignal passes save a function that reports on standard error, in place of the message
  // box; Append adds a line to the history.
  enum class Run { Save, SaveOnSignal, Append };
  // Full: a small file system of the folder's own with no room left (where
  // none can be mounted, writes past 10 bytes fail instead). Cut: writes
  // past `cutAt` bytes of a file fail, as under a quota.
  enum class Disk { Roomy, Full, Cut };
  struct Case {
    const char* what;
    Run run;
    bool asUser;
    Disk disk;
    std::vector<Entry> before;
    bool done;
    std::vector<Entry> after;  // UNTOUCHED: the tree as it was
    // With OLD.size(), 23 bytes, OLD can be put back but NEW, 24 bytes, loses its last one. With
    // LINE.size() + 10, 61 bytes, only 10 of the 50 bytes of ADDED fit. 0 sets no limit.
    off_t cutAt = 0;
  };
  // Empty, which no true expected tree is, as each holds at least the settings folder.
  const std::vector<Entry> UNTOUCHED;
  const std::string BASHRC = "alias ll='ls -l'\n";
  const std::string LINE = "2026-12-20T14:05:09+09:00 hearing level=3 score=80\n";
  const std::string ADDED = "2026-12-20T14:15:00+09:00 game score=4200 stage=2\n";
  std::string nearlyAPage;  // whole lines up to 10 bytes short of 4096
  while (nearlyAPage.size() + LINE.size() <= 4086) nearlyAPage += LINE;
  // LINE has 51 bytes, so 80 of them make 4080, and 6 blank lines in front bring the text to 4086.
  // On a full disk the 10 bytes left in the page can still take the start of the 50-byte line, and
  // that start has to be removed.
  nearlyAPage.insert(0, 4086 - nearlyAPage.size(), '\n');
  const Case cases[] = {
      {"a link to a file that is not settings is refused, its .tmp neighbour kept", Run::Save, true, Disk::Roomy,
       {folder("folder"), folder("home"), file("home/.bashrc", BASHRC), file("home/.bashrc.tmp", "draft\n"),
        link("folder/vk.ini", "../home/.bashrc")},
       false, UNTOUCHED},
      {"a link to a settings file is written through, its .tmp neighbour kept", Run::Save, true, Disk::Roomy,
       {folder("folder"), folder("linked"), file("linked/real.ini", OLD, 0600), file("linked/real.ini.tmp", "draft\n"),
        link("folder/vk.ini", "../linked/real.ini")},
       true,
       {folder("folder"), folder("linked"), file("linked/real.ini", NEW, 0600), file("linked/real.ini.tmp", "draft\n"),
        link("folder/vk.ini", "../linked/real.ini")}},
      {"a link to an empty file is written through", Run::Save, true, Disk::Roomy,
       {folder("folder"), folder("linked"), file("linked/empty.ini", ""), link("folder/vk.ini", "../linked/empty.ini")},
       true,
       {folder("folder"), folder("linked"), file("linked/empty.ini", NEW), link("folder/vk.ini", "../linked/empty.ini")}},
      {"a vk.ini.tmp holding someone's text stays", Run::Save, true, Disk::Roomy,
       {folder("folder"), file("folder/vk.ini", OLD), file("folder/vk.ini.tmp", "my notes\n")}, true,
       {folder("folder"), file("folder/vk.ini", NEW), file("folder/vk.ini.tmp", "my notes\n")}},
      {"a write-only vk.ini is never overwritten", Run::Save, true, Disk::Roomy,
       {folder("folder"), file("folder/vk.ini", OLD, 0200)}, false, UNTOUCHED},
      {"a link to a write-only settings file is refused", Run::Save, true, Disk::Roomy,
       {folder("folder"), folder("linked"), file("linked/real.ini", OLD, 0200),
        link("folder/vk.ini", "../linked/real.ini")},
       false, UNTOUCHED},
      {"a full disk: the old file stays whole", Run::Save, true, Disk::Full,
       {folder("folder"), file("folder/vk.ini", OLD)}, false, UNTOUCHED},
      {"a full disk and no vk.ini: nothing is left behind", Run::Save, true, Disk::Full, {folder("folder")}, false,
       UNTOUCHED},
      {"a write in place cut short: the old bytes go back", Run::Save, true, Disk::Cut,
       {folder("folder", 0555), file("folder/vk.ini", OLD)}, false, UNTOUCHED, off_t(OLD.size())},
      {"a signal's exit, vk.ini read-only: no box, the reason on standard error", Run::SaveOnSignal, true,
       Disk::Roomy, {folder("folder"), file("folder/vk.ini", OLD, 0444)}, false, UNTOUCHED},
      {"a signal's exit during a save on a full disk", Run::SaveOnSignal, true, Disk::Full,
       {folder("folder"), file("folder/vk.ini", OLD)}, false, UNTOUCHED},
      {"a signal's exit that saves says nothing", Run::SaveOnSignal, true, Disk::Roomy,
       {folder("folder"), file("folder/vk.ini", OLD)}, true, {folder("folder"), file("folder/vk.ini", NEW)}},
      {"the record through a link to a stranger's file is skipped", Run::Append, true, Disk::Roomy,
       {folder("folder"), folder("home"), file("home/.bashrc", BASHRC),
        link("folder/vk_history.txt", "../home/.bashrc")},
       false, UNTOUCHED},
      {"the record through a link to a record takes the line", Run::Append, true, Disk::Roomy,
       {folder("folder"), folder("linked"), file("linked/history.txt", LINE),
        link("folder/vk_history.txt", "../linked/history.txt")},
       true,
       {folder("folder"), folder("linked"), file("linked/history.txt", LINE + ADDED),
        link("folder/vk_history.txt", "../linked/history.txt")}},
      {"the record through a dangling link makes nothing", Run::Append, false, Disk::Roomy,
       {folder("folder"), link("folder/vk_history.txt", "../outside/made")}, false, UNTOUCHED},
      {"a full disk: the record keeps no part of the line", Run::Append, true, Disk::Full,
       {folder("folder"), file("folder/vk_history.txt", nearlyAPage)}, false, UNTOUCHED},
      {"a quota cuts the line short: what was written is taken back", Run::Append, true, Disk::Cut,
       {folder("folder"), file("folder/vk_history.txt", LINE)}, false, UNTOUCHED, off_t(LINE.size() + 10)},
  };
  bool saidHowTheDiskIsFull = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    off_t cutAt = c.cutAt;
    if (c.disk == Disk::Full) {
      // Only the folder, which has to be the first entry of before: the rest belongs on the disk
      // mounted over it.
      makeTree({c.before.front()});
      if (!mountFullDisk(c.before.front(), {c.before.begin() + 1, c.before.end()})) {
        // With no mount the rest goes into the plain folder. The limit set next applies to the
        // child alone, so these files may be longer than it.
        for (auto e = c.before.begin() + 1; e != c.before.end(); ++e) make(root, *e);
        cutAt = 10;
        if (!saidHowTheDiskIsFull)
          std::cerr << "no file system can be mounted here: a full disk is a limit on file size (EFBIG)\n";
        saidHowTheDiskIsFull = true;
      }
    } else {
      makeTree(c.before);
    }
    // Taken after the disk is filled, so it includes the filler file; a full-disk case can
    // therefore only expect UNTOUCHED.
    const std::string asBefore = describe(snapshot(root));
    // A pipe, which no limit on file size cuts short; what the child says
    // fits in its buffer.
    int err[2];
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    program::restart();
    running().midiOut.setVolume(SAVED_VOLUME);
    running().appState.setHighScore(SAVED_HIGH_SCORE);
    const Run run = c.run;
    // Runs in the child after the change of user. Its statuses 5 and 6 go on from those of
    // runInChild.
    const Outcome got = runInChild(root, c.asUser, [&err, run, cutAt] {
      if (::dup2(err[1], STDERR_FILENO) < 0) ::_exit(5);
      // Past the limit a write raises SIGXFSZ, which by default ends the process. Ignored, it lets
      // the write fail with EFBIG, an error the program can handle.
      if (cutAt > 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit {rlim_t(cutAt), rlim_t(cutAt)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(6);
      }
      switch (run) {
        case Run::Save: return running().settingsFile.save();
        case Run::SaveOnSignal: return running().settingsFile.save(reportOnStandardError);
        case Run::Append: break;
      }
      // The entry that ADDED spells out; its level of 0 is not written for a game.
      return appendProgress({"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2});
    });
    ::close(err[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    ::close(err[0]);
    if (!got.finished) continue;  // runInChild has said why
    EXPECT_EQ(got.result, c.done);
    // A box belongs to an ordinary save alone; a failed append shows nothing and tells it by its
    // result.
    const bool boxed = c.run == Run::Save && !c.done;
    EXPECT_TRUE(boxed ? isFileOpenErrorBox(got.boxes) : got.boxes.empty()) << ::testing::PrintToString(got.boxes);
    const bool toldOnStandardError = c.run == Run::SaveOnSignal && !c.done;
    EXPECT_EQ(said, toldOnStandardError ? "velanti: folder/vk.ini not saved: Error: File Open Error !!\n" : "");
    EXPECT_EQ(describe(snapshot(root)), c.after.empty() ? asBefore : describe(withEveryTree(c.after)));
  }
}

TEST_F(SettingsFileSystem, LoadReadsOnlyARegularFileAndNeverBlocks) {
  // The third byte from the low end is the volume: 0x32 is 50, 0x50 is 80.
  constexpr uint32_t VOLUME_50 = 0x3207B0, VOLUME_80 = 0x5007B0;
  struct Case {
    const char* what;
    bool asUser;
    std::vector<Entry> tree;  // load leaves it as it was
    std::vector<uint32_t> sent;
    int32_t volume;
    int32_t highScore;
  };
  // Without a readable file load still sends volume 50 and leaves the high score at 0. /dev/zero
  // has no end, so a load that read until the end would never return.
  const Case cases[] = {
      {"a FIFO: as if there were no file", false, {folder("folder"), fifo("folder/vk.ini")}, {VOLUME_50}, 50, 0},
      {"a link to a device: as if there were no file", false,
       {folder("folder"), link("folder/vk.ini", "/dev/zero")}, {VOLUME_50}, 50, 0},
      {"a temporary file left by a killed save is never read", false,
       {folder("folder"), file("folder/vk.ini.tmp", STALE)}, {VOLUME_50}, 50, 0},
      {"read through a link", true,
       {folder("folder"), folder("linked"), file("linked/real.ini", OLD), link("folder/vk.ini", "../linked/real.ini")},
       {VOLUME_80}, 80, 42},
      {"a file the user may not read: as if there were none", true,
       {folder("folder"), file("folder/vk.ini", OLD, 0600, ROOT)}, {VOLUME_50}, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeTree(c.tree);
    program::restart();
    program::log().midi.clear();  // what MidiOut sends when it opens
    const Outcome got = runInChild(root, c.asUser, [] { return running().settingsFile.load(); });
    if (!got.finished) continue;  // runInChild has said why
    EXPECT_EQ(got.midi, c.sent);
    EXPECT_EQ(got.volume, c.volume);
    EXPECT_EQ(got.highScore, c.highScore);
    EXPECT_TRUE(got.boxes.empty());
    EXPECT_EQ(describe(snapshot(root)), describe(withEveryTree(c.tree)));
  }
}

}  // namespace
