#!/usr/bin/env python3
"""What the game costs against bare SDL programs, on this machine, in one run.

    bench/window_cpu.py [BUILD_DIR] [--rounds N] [--seconds S] [--display :N]

Under Xvfb (its own display; Mesa draws), each round measures the CPU of the real
window on the menu, behind the pause panel and on the board in play, each time right
after the same span of a bare SDL window that clears and presents 60 times a second
(bench/bare_sdl window), so that both see the same load. CPU is the process's own, all
threads (Mesa's included), from /proc. Then, without a display: a full board frame
drawn by the software renderer against a bare software present, heap allocations per
frame at rest, the start-up peak RSS against bare SDL + SDL_ttf, and the board's save
at pause (from build/bench/bench_game). Prints the table with each goal.
"""
import argparse
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HZ = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """CPU time of every thread of a process so far, in seconds."""
    total = 0
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total += int(f.read().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total / 1e9


def start_xvfb(display, log):
    if display:
        p = subprocess.Popen(["Xvfb", display, "-screen", "0", "720x1280x24", "-nolisten", "tcp"], stdout=log,
                             stderr=log)
        time.sleep(1.0)
        return p, display
    r, w = os.pipe()
    p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                         pass_fds=(w,), stdout=log, stderr=log)
    os.close(w)
    number = b""
    with os.fdopen(r, "rb") as f:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([f], [], [], 30)
            chunk = f.read1(16) if ready else b""
            if not chunk:
                sys.exit("Xvfb did not start")
            number += chunk
    return p, ":" + number.decode().strip()


def measure(cmd, env, warmup, seconds):
    """CPU share (CPU seconds per second) of a program over `seconds` after `warmup`."""
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warmup)
        if p.poll() is not None:
            sys.exit("%s ended early (status %d)" % (cmd[0], p.returncode))
        c0, t0 = cpu_seconds(p.pid), time.monotonic()
        time.sleep(seconds)
        c1, t1 = cpu_seconds(p.pid), time.monotonic()
        return (c1 - c0) / (t1 - t0)
    finally:
        p.terminate()
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def peak_rss_kb(cmd, env):
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("%s failed (status %d)" % (cmd[0], status))
    return usage.ru_maxrss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=8)
    ap.add_argument("--display", default="")
    a = ap.parse_args()
    game = os.path.join(a.build, "app", "chainmerge")
    bare = os.path.join(a.build, "bench", "bare_sdl")
    bench = os.path.join(a.build, "bench", "bench_game")
    for exe in (game, bare):
        if not os.path.exists(exe):
            sys.exit("missing %s: build first" % exe)
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is not installed")

    work = tempfile.mkdtemp(prefix="cm-window-cpu-")
    play = "wait 1\nclick Canvas/menuPanel/PlayButton\nwait 1\n"
    scripts = {
        "menu": None,
        "pause": play + "wait 2\nclick Canvas/gameplayPanel/mainUiPanel/PauseButton\n",
        "board": play,  # from 3.6 s for 2.2 s: the mascot's wave is over, the idle hint not yet begun
        "hint": play,   # from 7 s: the idle hint pulses the best chain
    }
    warmups = {"menu": 3, "pause": 6.5, "board": 3.6, "hint": 7}
    spans = {"board": min(a.seconds, 2.2)}
    log = open(os.path.join(work, "xvfb.log"), "w")
    xvfb, display = start_xvfb(a.display, log)
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    env.update({"DISPLAY": display, "SDL_VIDEODRIVER": "x11", "SDL_AUDIODRIVER": "dummy"})
    ratios = {k: [] for k in scripts}
    raw = {k: [] for k in scripts}
    try:
        for r in range(a.rounds):
            for name, text in scripts.items():
                secs = spans.get(name, a.seconds)
                base = measure([bare, "window", str(warmups[name] + secs + 2)], env, warmups[name], secs)
                cmd = [game, "--no-tutorial", "--seed", "7", "--data-dir", os.path.join(work, "data-%s-%d" % (name, r))]
                if text:
                    path = os.path.join(work, name + ".txt")
                    with open(path, "w") as f:
                        f.write(text)
                    cmd += ["--script", path]
                cpu = measure(cmd, env, warmups[name], secs)
                ratios[name].append(cpu / base if base > 0 else float("inf"))
                raw[name].append((cpu, base))
                print("round %d %-5s game %5.1f%% CPU, bare loop %5.1f%% CPU, ratio %.2f" %
                      (r + 1, name, cpu * 100, base * 100, ratios[name][-1]), flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()

    # Without a display.
    hl = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    soft = []
    for _ in range(3):
        out = subprocess.run([bare, "soft-frames", "3000"], env=hl, capture_output=True, text=True, check=True)
        soft.append(float(out.stdout))
    figures = {}
    if os.path.exists(bench):
        out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=3",
                              "--benchmark_filter=BoardFrameDrawn|FrameAtRest|AllocationsAtRest|SaveAtPause"],
                             env=hl, capture_output=True, text=True, check=True)
        for b in json.loads(out.stdout)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                figures[b["run_name"]] = b
    rss_game = [peak_rss_kb([game, "--headless", "--frames", "1"], hl) for _ in range(3)]
    rss_bare = [peak_rss_kb([bare, "startup"], hl) for _ in range(3)]

    def span(v):
        return "%.2f (%.2f-%.2f)" % (statistics.median(v), min(v), max(v))

    print()
    print("| measure | this run: median (range of %d rounds) | goal |" % a.rounds)
    print("|---|---|---|")
    print("| CPU of the menu idle in a window vs a bare 60 Hz clear-and-present loop | %sx | <= 1.5x |" %
          span(ratios["menu"]))
    print("| CPU with the pause panel up, vs the same loop | %sx | <= 0.2x |" % span(ratios["pause"]))
    print("| idle board in play (before the idle hint), vs the same loop | %sx | <= 1.5x |" % span(ratios["board"]))
    print("| board in play with the idle hint pulsing, vs the same loop | %sx | |" % span(ratios["hint"]))
    soft_us = statistics.median(soft)
    board = figures.get("BoardFrameDrawn")
    if board:
        us = board["real_time"] if board["time_unit"] == "us" else board["real_time"] / 1000
        print("| one board frame drawn in full offscreen (software renderer) vs one bare software present "
              "| %.1fx (%.0f us vs %.0f us) | <= 5x |" % (us / soft_us, us, soft_us))
    rest = figures.get("FrameAtRest")
    if rest:
        us = rest["real_time"] if rest["time_unit"] == "us" else rest["real_time"] / 1000
        print("| a frame of the board at rest offscreen, idle hint pulsing (%.0f%% of frames drawn, in part) "
              "| %.1fx (%.0f us) | |" % (rest.get("drawn_share", 0) * 100, us / soft_us, us))
    for arg, what in (("0", "menu"), ("1", "board before the idle hint"), ("2", "board, idle hint pulsing")):
        al = figures.get("AllocationsAtRest/scene:%s/iterations:90" % arg)
        if al:
            print("| heap allocations per frame at rest, %s | %.1f, %.0f bytes | 0 in steady state |" %
                  (what, al["allocs_per_frame"], al["bytes_per_frame"]))
    print("| start-up peak RSS (--headless --frames 1) vs bare SDL + SDL_ttf | %.2fx (%d KB vs %d KB) | <= 1.5x |" %
          (statistics.median(rss_game) / statistics.median(rss_bare), statistics.median(rss_game),
           statistics.median(rss_bare)))
    save = figures.get("SaveAtPause")
    if save:
        us = save["real_time"] if save["time_unit"] == "us" else save["real_time"] / 1000
        print("| board save at pause (25 keys), then the checkpoint | %.0f commit, %.0f us | one transaction; no "
              "checkpoint inside a frame |" % (save["commits_per_pause"], us))
    print()
    print("raw CPU shares (game, bare):", json.dumps({k: [(round(c, 4), round(b, 4)) for c, b in v]
                                                    for k, v in raw.items()}))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
