// The drawing and input paths a user feels: a full staff redraw with 64 notes,
// the status line, a ghost-note move, compiling 64 notes, and a key press from
// the pointer event to the synthesiser call; the keys with their names.
#include <benchmark/benchmark.h>

#include "base/window_events.h"
#include "platform/shell_entry.h"
#include "platform/qt/opaque_image.h"
#include "shell/main_window.h"
#include "tests/support/running_program.h"

namespace {

void startProgram() {
  static bool started = false;
  if (started) return;
  started = true;
  running();
  platform::shell().create();
  platform::shell().size();
}

// 64 quarter notes over the whole staff, on a rising and falling line.
void fillStaff() {
  running().noteSequence.clear();
  for (int i = 0; running().noteSequence.userCount() < 64; ++i) {
    const uint8_t pitch = uint8_t(48 + (i * 5) % 37);
    running().noteSequence.addNote({uint16_t((i % 20) * 16), 16, pitch, 0});
  }
}

void BM_RedrawStaff64Notes(benchmark::State& state) {
  startProgram();
  fillStaff();
  for (auto _ : state) running().mainView.redrawStaff();
  running().noteSequence.clear();
}
BENCHMARK(BM_RedrawStaff64Notes);

void BM_DrawStatusLine(benchmark::State& state) {
  startProgram();
  for (auto _ : state) running().mainView.drawStatusLine();
}
BENCHMARK(BM_DrawStatusLine);

void BM_GhostNoteMove(benchmark::State& state) {
  startProgram();
  int slot = 0;
  for (auto _ : state) {
    // Alternate between two slots so that every move saves, draws and restores.
    platform::shell().pointer({PointerAction::Move, {80 + 128 * (slot & 1), 148}, false});
    ++slot;
  }
}
BENCHMARK(BM_GhostNoteMove);

void BM_Compile64Notes(benchmark::State& state) {
  startProgram();
  fillStaff();
  NoteSequence& notes = running().noteSequence;
  for (auto _ : state) {
    benchmark::DoNotOptimize(notes.compile(User));
    notes.freeCompiled();
  }
  running().noteSequence.clear();
}
BENCHMARK(BM_Compile64Notes);

void BM_KeyPressPointerToSynth(benchmark::State& state) {
  startProgram();
  const Point c4{20 + 20 * 14 + 10, 420};
  for (auto _ : state) {
    platform::shell().pointer({PointerAction::LeftPress, c4, true});
    platform::shell().pointer({PointerAction::LeftRelease, c4, false});
  }
}
BENCHMARK(BM_KeyPressPointerToSynth)->Unit(benchmark::kMicrosecond);

// A key drawn pressed and released, and the whole keyboard reset, with the
// note names off (0), in letters (1) and in solfege (2).
void BM_KeyHighlightWithNames(benchmark::State& state) {
  startProgram();
  running().mainView.setNoteNames(int32_t(state.range(0)));
  for (auto _ : state) {
    running().mainView.showKey(61, true);  // C#4: its strip crosses two names
    running().mainView.showKey(61, false);
  }
  running().mainView.setNoteNames(NoNames);
}
BENCHMARK(BM_KeyHighlightWithNames)->Arg(0)->Arg(1)->Arg(2);

void BM_ResetKeyboardWithNames(benchmark::State& state) {
  startProgram();
  running().mainView.setNoteNames(int32_t(state.range(0)));
  for (auto _ : state) running().mainView.resetKeyboard();
  running().mainView.setNoteNames(NoNames);
}
BENCHMARK(BM_ResetKeyboardWithNames)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// Making the back buffer opaque on its way to the window, for the whole
// client area (a full repaint) and for a key's strip (a key press).
void BM_ShowBackBufferOpaque(benchmark::State& state) {
  const Image backBuffer(780, 456, rgb(255, 255, 255));
  const QRect area(0, 0, int(state.range(0)), int(state.range(1)));
  QImage shown;
  for (auto _ : state) {
    platform::copyOpaque(backBuffer, area, shown);
    benchmark::DoNotOptimize(shown.constBits());
  }
}
BENCHMARK(BM_ShowBackBufferOpaque)->Args({780, 456})->Args({14, 96})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
