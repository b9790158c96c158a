/* The programs a replay must survive, one by HOSTILE_MODE: a ball that moves
 * on ticks and jumps to clicks, which at its first event may fork a child
 * that outlives it, crash or end at turn 3, or never wait at all. */
#include <kavro.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int mode_is(const char* mode) {
    const char* wanted = getenv("HOSTILE_MODE");
    return wanted && strcmp(wanted, mode) == 0;
}

/* A child that would hold a launcher waiting for a minute. */
static void start_lingering_child(void) {
    if (fork() != 0) return;
    if (mode_is("fork-exec")) execlp("sleep", "sleep", "60", (char*)NULL);
    if (mode_is("fork-setsid")) setsid();
    sleep(60);
    _exit(0);
}

int main(void) {
    int x = -200, y = 0, event_x, event_y, turn = 0;
    char key;
    KAVRO_open(NULL, NULL, NULL, KAVRO_SHOW_NORMAL);
    KAVRO_logging(0);
    if (mode_is("never-wait")) {
        /* Nor does it let itself be stopped politely. */
        signal(SIGTERM, SIG_IGN);
        signal(SIGINT, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        for (;;) KAVRO_circle(KAVRO_RED, x, y, 10);
    }
    if (strncmp(getenv("HOSTILE_MODE") ? getenv("HOSTILE_MODE") : "", "fork", 4) == 0) start_lingering_child();
    for (;;) {
        int kind;
        KAVRO_clear();
        KAVRO_circle(KAVRO_RED, x, y, 10);
        kind = KAVRO_await_event(&event_x, &event_y, &key);
        if (kind == KAVRO_QUIT) break;
        if (++turn == 3) {
            if (mode_is("crash-at-3")) raise(SIGSEGV);
            if (mode_is("exit-at-3")) exit(0);
        }
        if (kind == KAVRO_PERIODIC) x += 5;
        if (kind == KAVRO_MOUSE) {
            x = event_x;
            y = event_y;
        }
    }
    KAVRO_close();
    return 0;
}
