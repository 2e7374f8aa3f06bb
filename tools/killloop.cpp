// killloop: checks that a write the save store confirmed survives the process being killed.
//
//   killloop CYCLES [--seed N] [--dir DIR] [--max-kill-ms MS]
//
// Each cycle forks a writer that opens the save store in DIR and writes ints and strings in bursts,
// telling the parent on a pipe which write it is about to make and when the store confirmed it.
// At a random moment the parent kills the writer with SIGKILL, opens the store itself and checks
// every key against the last confirmed value (the write that was in flight may have landed too).
// Values only grow, so a stale value is told from a new one. Prints a JSON summary line; exits 1
// on any lost or wrong value, 2 for bad arguments or a store that did not open on its file.

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SaveStore.h"

namespace fs = std::filesystem;
using velkor::SaveStore;

namespace {

constexpr int kIntKeys = 12;
constexpr int kStringKeys = 6;

std::string KeyName(int k) {
    return k < kIntKeys ? "Int" + std::to_string(k) : "Str" + std::to_string(k - kIntKeys);
}

// The string written with sequence number `seq`: its length varies, so pages split and merge.
std::string StringValue(long long seq) {
    return "v" + std::to_string(seq) + "-" +
           std::string(static_cast<size_t>(seq % 300), static_cast<char>('a' + seq % 26));
}

void WriteLine(int fd, const std::string& line) {
    // Lines are far below PIPE_BUF, so each write is whole or not at all.
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(4);
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The writer: never returns. "I key seq" before a write, "C" once the store confirmed it, "F" when
// the store said it did not keep it.
[[noreturn]] void Writer(const std::string& dir, long long firstSeq, unsigned seed, int fd) {
    SaveStore::SetMessageSink([fd](const std::string& line) { WriteLine(fd, "M " + line + "\n"); });
    SaveStore store(dir);
    if (!store.IsPersistent()) WriteLine(fd, "E\n");
    std::mt19937 rng(seed);
    long long seq = firstSeq;
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < stop) {
        const int burst = std::uniform_int_distribution<int>(1, 24)(rng);
        for (int i = 0; i < burst; ++i) {
            const int key = std::uniform_int_distribution<int>(0, kIntKeys + kStringKeys - 1)(rng);
            ++seq;
            WriteLine(fd, "I " + std::to_string(key) + " " + std::to_string(seq) + "\n");
            const bool kept = key < kIntKeys ? store.SetInt(KeyName(key), static_cast<int>(seq))
                                             : store.SetString(KeyName(key), StringValue(seq));
            WriteLine(fd, kept ? "C\n" : "F\n");
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(rng)));
    }
    _exit(0);
}

struct Pending {
    int key = -1;
    long long seq = 0;
};

struct Totals {
    long long cycles = 0;
    long long confirmed = 0;
    long long inFlightLanded = 0;
    long long inFlightLost = 0;
    long long lost = 0;
    long long notKept = 0;
    long long storeMessages = 0;
    long long strayJournals = 0;
};

// A kill during the very first open, while the new file is switched to write-ahead mode, leaves a
// rollback journal that the next open renames aside and mentions: expected, nothing is lost. Any
// other message of a store is a problem.
void Told(const std::string& message, const char* who, long cycle, Totals& t,
          std::vector<std::string>& problems) {
    ++t.storeMessages;
    if (message.find("a stray ") != std::string::npos &&
        message.find("-journal was moved") != std::string::npos) {
        ++t.strayJournals;
        return;
    }
    problems.push_back("cycle " + std::to_string(cycle) + ": " + who + " said: " + message);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: killloop CYCLES [--seed N] [--dir DIR] [--max-kill-ms MS]\n");
        return 2;
    }
    char* end = nullptr;
    const long cycles = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || cycles <= 0 || cycles > 10'000'000) {
        std::fprintf(stderr, "killloop: CYCLES is a whole number from 1 to 10000000, got \"%s\"\n", argv[1]);
        return 2;
    }
    unsigned seed = std::random_device{}();
    std::string dir;
    int maxKillMs = 25;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (flag == "--dir")
            dir = argv[i + 1];
        else if (flag == "--max-kill-ms")
            maxKillMs = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "killloop: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if ((argc - 2) % 2 != 0) {
        std::fprintf(stderr, "killloop: %s needs a value\n", argv[argc - 1]);
        return 2;
    }
    bool ownDir = false;
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "velkor-killloop-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("killloop: mkdtemp");
            return 2;
        }
        dir = pattern;
        ownDir = true;
    } else {
        std::error_code ec;
        fs::create_directories(dir, ec);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(dir + "/save.db" + suffix, ec);
    }

    std::mt19937 rng(seed);
    std::map<int, long long> confirmed;  // key -> the sequence number of its last confirmed write
    long long nextSeq = 0;
    Totals t;
    std::vector<std::string> problems;
    const auto started = std::chrono::steady_clock::now();

    for (long cycle = 0; cycle < cycles && problems.size() < 20; ++cycle) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("killloop: pipe");
            return 2;
        }
        const unsigned writerSeed = static_cast<unsigned>(rng());
        const long long firstSeq = nextSeq;
        const pid_t child = fork();
        if (child < 0) {
            std::perror("killloop: fork");
            return 2;
        }
        if (child == 0) {
            close(fds[0]);
            Writer(dir, firstSeq, writerSeed, fds[1]);
        }
        close(fds[1]);
        // Read while the writer runs, so it never blocks on a full pipe, until the moment to kill.
        const auto killAt =
            std::chrono::steady_clock::now() +
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxKillMs * 1000)(rng));
        std::string received;
        char buffer[65536];
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= killAt) break;
            pollfd p{fds[0], POLLIN, 0};
            const int wait =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count());
            if (poll(&p, 1, std::max(0, std::min(wait, 5))) > 0) {
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                received.append(buffer, static_cast<size_t>(n));
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<size_t>(n));
        close(fds[0]);

        // What the writer said, in order.
        std::optional<Pending> pending;
        std::istringstream lines(received);
        std::string line;
        while (std::getline(lines, line)) {
            if (lines.eof()) break;  // a line cut by the kill (cannot happen with whole writes)
            if (line.rfind("I ", 0) == 0) {
                Pending p;
                std::istringstream(line.substr(2)) >> p.key >> p.seq;
                pending = p;
                nextSeq = std::max(nextSeq, p.seq);
            } else if (line == "C" && pending) {
                confirmed[pending->key] = pending->seq;
                ++t.confirmed;
                pending.reset();
            } else if (line == "F" && pending) {
                ++t.notKept;
                problems.push_back("cycle " + std::to_string(cycle) + ": the store did not keep " +
                                   KeyName(pending->key));
                pending.reset();
            } else if (line == "E") {
                problems.push_back("cycle " + std::to_string(cycle) +
                                   ": the writer's store is not on its file");
            } else if (line.rfind("M ", 0) == 0) {
                Told(line.substr(2), "writer's store", cycle, t, problems);
            }
        }

        // The check, on the store as the next start of the game would open it.
        std::vector<std::string> said;
        SaveStore::SetMessageSink([&said](const std::string& m) { said.push_back(m); });
        {
            SaveStore store(dir);
            if (!store.IsPersistent())
                problems.push_back("cycle " + std::to_string(cycle) + ": the check store is not on its file");
            if (pending) {
                const int k = pending->key;
                const bool landed = k < kIntKeys
                                        ? store.GetInt(KeyName(k), -1) == static_cast<int>(pending->seq)
                                        : store.GetString(KeyName(k)) == StringValue(pending->seq);
                if (landed) {
                    confirmed[k] = pending->seq;
                    ++t.inFlightLanded;
                } else {
                    ++t.inFlightLost;
                }
            }
            for (const auto& [k, seq] : confirmed) {
                const bool ok = k < kIntKeys ? store.GetInt(KeyName(k), -1) == static_cast<int>(seq)
                                             : store.GetString(KeyName(k)) == StringValue(seq);
                if (!ok) {
                    ++t.lost;
                    problems.push_back("cycle " + std::to_string(cycle) + ": " + KeyName(k) +
                                       " lost its confirmed value " + std::to_string(seq));
                }
            }
            if (store.Keys().size() >
                confirmed.size() + (pending && !confirmed.count(pending->key) ? 1 : 0)) {
                problems.push_back("cycle " + std::to_string(cycle) + ": keys no confirmed write made");
            }
        }
        SaveStore::SetMessageSink({});
        for (const auto& m : said) Told(m, "check store", cycle, t, problems);
        ++t.cycles;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "{\"cycles\": %lld, \"confirmedWrites\": %lld, \"inFlightLanded\": %lld, \"inFlightNotLanded\": "
        "%lld, "
        "\"lostWrites\": %lld, \"notKept\": %lld, \"storeMessages\": %lld, \"strayJournals\": %lld, "
        "\"keys\": %zu, \"seed\": %u, \"seconds\": %.1f}\n",
        t.cycles, t.confirmed, t.inFlightLanded, t.inFlightLost, t.lost, t.notKept, t.storeMessages,
        t.strayJournals, confirmed.size(), seed, seconds);
    for (const auto& p : problems) std::fprintf(stderr, "killloop: %s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "killloop: the store is left in %s\n", dir.c_str());
        return 1;
    }
    if (ownDir) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return 0;
}
