/* A plug-in that shows the player's side of the contract: every argument kind, the
   callbacks, the messages in order and an effect. Built with the contract's header alone. */

#include <tomelet/plugin.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef PROBE_NAME
#define PROBE_NAME "Probe"
#endif

static TomeletGetVar getVar;
static TomeletSetVar setVar;
static TomeletRunScript runScript;
static TomeletInterfaceAccess interfaceAccess;
static TomeletStreamAccess streamAccess;
static char messages[4096];
static char lastEffect[512];
static char support[128] = "(no support file)";
static volatile int *volatile nowhere = 0;

static char *copy(const char *text) {
    char *result = malloc(strlen(text) + 1);
    strcpy(result, text);
    return result;
}

TOMELET_EXPORT unsigned char tlInitPlugIn(intptr_t window, char **name, char **text2,
                                          char **text3) {
    (void)window;
    /* Loaded from its own folder, where the publication's support files already are. */
    FILE *file = fopen(PROBE_NAME "-support.txt", "r");
    if (file != NULL) {
        if (fgets(support, sizeof support, file) == NULL) support[0] = '\0';
        fclose(file);
    }
    *name = copy(PROBE_NAME);
    *text2 = copy("freed by the player");
    *text3 = copy("and this one too");
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterScriptProcessor(TomeletRunScript callback) {
    runScript = callback;
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterInterfaceAccess(TomeletInterfaceAccess callback) {
    interfaceAccess = callback;
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterStreamAccess(TomeletStreamAccess callback) {
    streamAccess = callback;
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterEffect(TomeletAddEffect addEffect) {
    addEffect(7, PROBE_NAME "Wipe");
    return 1;
}

TOMELET_EXPORT unsigned char tlRegisterPlugIn(TomeletAddAction addAction, TomeletReserved reserved,
                                              TomeletGetVar getVarCallback,
                                              TomeletSetVar setVarCallback) {
    static const unsigned char everyKind[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    static const unsigned char twoVariables[] = {6, 6};
    static const unsigned char textAndVariable[] = {1, 6};
    static const unsigned char numberTextVariable[] = {3, 1, 6};
    static const unsigned char fileAndVariable[] = {5, 6};
    getVar = getVarCallback;
    setVar = setVarCallback;
    reserved(0, 0);
    addAction(1, PROBE_NAME "Echo", "", everyKind, 8, 9);
    addAction(2, PROBE_NAME "Swap", "", twoVariables, 1, 2);
    addAction(3, PROBE_NAME "Run", "", textAndVariable, 0, 1);
    addAction(4, PROBE_NAME "Ask", "", numberTextVariable, 2, 3);
    addAction(5, PROBE_NAME "Read", "", fileAndVariable, 1, 2);
    addAction(6, PROBE_NAME "Messages", "", textAndVariable + 1, 0, 1);
    addAction(7, PROBE_NAME "LastEffect", "", textAndVariable + 1, 0, 1);
    addAction(8, PROBE_NAME "Crash", "", NULL, -1, 0);
    addAction(9, PROBE_NAME "Abort", "", NULL, -1, 0);
    addAction(12, PROBE_NAME "Support", "", textAndVariable + 1, 0, 1);
    /* None of these registers anything. */
    addAction(0, PROBE_NAME "Ghost", "", NULL, -1, 0);
    addAction(10, PROBE_NAME "TooMany", "", everyKind, 8, 11);
    addAction(11, PROBE_NAME "PastKinds", "", everyKind, 1, 3);
    return 1;
}

static void echo(char **arguments) {
    char joined[2048] = "";
    for (int index = 0; index < 10; ++index) {
        if (index > 0) strcat(joined, "|");
        strncat(joined, arguments[index] ? arguments[index] : "(null)",
                sizeof joined - strlen(joined) - 12);
    }
    setVar(arguments[5], joined);
}

static void swap(char **arguments) {
    char *first = NULL, *second = NULL;
    getVar(arguments[0], &first);
    getVar(arguments[1], &second);
    setVar(arguments[0], second);
    setVar(arguments[1], first);
    free(first);
    free(second);
}

static void ask(char **arguments) {
    char *text = arguments[1][0] ? copy(arguments[1]) : NULL;
    char *before = text;
    const int answered = interfaceAccess(atoi(arguments[0]), &text);
    if (!answered && text != before) setVar(arguments[2], "the text changed without an answer");
    else setVar(arguments[2], answered ? text : "(false)");
    free(text);
}

static void readFile(char **arguments) {
    int descriptor = -1;
    if (!streamAccess(arguments[0], &descriptor)) {
        setVar(arguments[1], "(refused)");
        return;
    }
    char contents[256];
    /* Seekable: the end first, then back to the start. */
    const off_t size = lseek(descriptor, 0, SEEK_END);
    lseek(descriptor, 0, SEEK_SET);
    const ssize_t count = read(descriptor, contents, sizeof contents - 1);
    close(descriptor);
    contents[count < 0 ? 0 : count] = '\0';
    char answer[300];
    snprintf(answer, sizeof answer, "%ld:%s", (long)size, contents);
    setVar(arguments[1], answer);
}

TOMELET_EXPORT unsigned char tlExecAction(int32_t id, char **arguments) {
    switch (id) {
    case 1: echo(arguments); break;
    case 2: swap(arguments); break;
    case 3: runScript(arguments[0]); break;
    case 4: ask(arguments); break;
    case 5: readFile(arguments); break;
    case 6: setVar(arguments[0], messages); break;
    case 7: setVar(arguments[0], lastEffect); break;
    case 8: *nowhere = 1; break;
    case 9: abort();
    case 12: setVar(arguments[0], support); break;
    }
    return 1;
}

TOMELET_EXPORT unsigned char tlMessage(int32_t code, int32_t value) {
    char entry[32];
    snprintf(entry, sizeof entry, "%s%d:%d", messages[0] ? " " : "", code, value);
    if (strlen(messages) + strlen(entry) < sizeof messages) strcat(messages, entry);
    /* The publication's scripts still run while it closes: [OnProbeClosing] says which. */
    if (code == TOMELET_MESSAGE_CLOSING) {
        char *script = NULL;
        getVar("OnProbeClosing", &script);
        runScript(script);
        free(script);
    }
    return 1;
}

/* Copies the new image into the rectangle in two halves, presenting each. */
TOMELET_EXPORT unsigned char tlRenderEffectEx(int32_t effect, intptr_t oldImage,
                                              intptr_t newImage, intptr_t target, int32_t left,
                                              int32_t top, int32_t right, int32_t bottom,
                                              int32_t pageStep, const char *parameter) {
    const struct TomeletImage *from = (const struct TomeletImage *)oldImage;
    const struct TomeletImage *to = (const struct TomeletImage *)newImage;
    struct TomeletTarget *into = (struct TomeletTarget *)target;
    snprintf(lastEffect, sizeof lastEffect, "%d old %dx%d new %dx%d target %dx%d %d,%d,%d,%d step %d %s",
             effect, from ? from->width : 0, from ? from->height : 0, to->width, to->height,
             into->width, into->height, left, top, right, bottom, pageStep, parameter);
    const int32_t middle = top + (bottom - top) / 2;
    for (int half = 0; half < 2; ++half) {
        const int32_t first = half == 0 ? top : middle, last = half == 0 ? middle : bottom;
        for (int32_t y = first; y < last; ++y) {
            const uint32_t *source = (const uint32_t *)((const char *)to->pixels + y * to->stride);
            uint32_t *row = (uint32_t *)((char *)into->pixels + y * into->stride);
            for (int32_t x = left; x < right; ++x) row[x] = source[x];
        }
        into->present(into, left, first, right, last);
    }
    return 1;
}
