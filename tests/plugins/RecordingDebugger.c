/* A debugger that writes down every call it receives, one line each, for the tests to compare
   with the calls a script must give. The lines go to the file TOMELET_DEBUG_RECORD names
   (appended) and are kept for tlTestRecordedCalls. Its answers to errors and break points
   come from TOMELET_DEBUG_ANSWERS ("1,0,3": one a report, then "continue") or
   tlTestSetAnswers; TOMELET_DEBUG_REFUSE=1 makes it refuse to start; tlTestSkipAfter asks a
   run to pass over lines. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tomelet/debugger.h>

static char* recorded = NULL;
static size_t recordedLength = 0;
static char answers[256] = "";
static size_t answerPosition = 0;
static int skipLine = 0;
static int skipCount = 0;

static void record(const char* line) {
    const size_t length = strlen(line);
    char* grown = realloc(recorded, recordedLength + length + 2);
    if (!grown) return;
    recorded = grown;
    memcpy(recorded + recordedLength, line, length);
    recordedLength += length;
    recorded[recordedLength++] = '\n';
    recorded[recordedLength] = '\0';
    const char* file = getenv("TOMELET_DEBUG_RECORD");
    if (file && *file) {
        FILE* out = fopen(file, "ab");
        if (out) {
            fprintf(out, "%s\n", line);
            fclose(out);
        }
    }
}

static const char* shown(const char* text) {
    return text ? text : "(null)";
}

/* Line breaks inside a text would split the record: they are written as "|". */
static void recordLine(char* line) {
    for (char* place = line; *place; ++place)
        if (*place == '\r' || *place == '\n') *place = '|';
    record(line);
}

static int nextAnswer(void) {
    while (answers[answerPosition] == ',')
        ++answerPosition;
    if (!answers[answerPosition]) return TOMELET_DEBUG_CONTINUE;
    const int answer = atoi(answers + answerPosition);
    while (answers[answerPosition] && answers[answerPosition] != ',')
        ++answerPosition;
    return answer;
}

static void addWord(void* list, const char* word) {
    int* count = list;
    /* The block keywords and the first command are written down; the others only counted. */
    if (*count < 7) {
        char line[256];
        snprintf(line, sizeof line, "Keyword %s", word);
        recordLine(line);
    }
    ++*count;
}

TOMELET_EXPORT const char* tlTestRecordedCalls(void) {
    return recorded ? recorded : "";
}

TOMELET_EXPORT void tlTestClear(void) {
    free(recorded);
    recorded = NULL;
    recordedLength = 0;
}

/* What was recorded goes with the library, so that unloading it leaks nothing. */
__attribute__((destructor)) static void forgetRecordedCalls(void) {
    tlTestClear();
}

TOMELET_EXPORT void tlTestSetAnswers(const char* list) {
    snprintf(answers, sizeof answers, "%s", list ? list : "");
    answerPosition = 0;
}

TOMELET_EXPORT void tlTestSkipAfter(int line, int count) {
    skipLine = line;
    skipCount = count;
}

TOMELET_EXPORT unsigned char
Debug_Start(intptr_t applicationWindow, intptr_t publicationWindow, unsigned char testRunMode,
            TomeletListKeywords listKeywords, TomeletInterfaceAccess interfaceAccess,
            TomeletRunScript runScript, TomeletSetVar setVar, TomeletGetVar getVar) {
    (void)applicationWindow;
    (void)publicationWindow;
    const char* refuse = getenv("TOMELET_DEBUG_REFUSE");
    const char* fromEnvironment = getenv("TOMELET_DEBUG_ANSWERS");
    if (fromEnvironment) tlTestSetAnswers(fromEnvironment);
    char line[256];
    snprintf(line, sizeof line, "Start mode=%d callbacks=%d", testRunMode,
             interfaceAccess && runScript && setVar && getVar);
    recordLine(line);
    int count = 0;
    if (listKeywords) listKeywords(&count, addWord);
    snprintf(line, sizeof line, "Keywords %d", count);
    recordLine(line);
    return !(refuse && *refuse == '1');
}

TOMELET_EXPORT void Debug_AddAction(int32_t serial, const char* text, int32_t kind) {
    char line[4096];
    snprintf(line, sizeof line, "AddAction %d %d %s", (int)serial, (int)kind, shown(text));
    recordLine(line);
}

TOMELET_EXPORT void Debug_ActionStart(int32_t serial, const char* name, int32_t objectType,
                                      unsigned char actionSource) {
    char line[4096];
    snprintf(line, sizeof line, "ActionStart %d %s %d %d", (int)serial, shown(name),
             (int)objectType, actionSource);
    recordLine(line);
}

TOMELET_EXPORT void Debug_ActionComplete(struct TomeletDebugRun* run) {
    char line[4096];
    snprintf(line, sizeof line, "ActionComplete %d %s line %d of %d", (int)run->serial,
             shown(run->name), (int)run->line, (int)run->lineCount);
    recordLine(line);
    if (skipLine != 0 && run->line == skipLine) run->skipLines = skipCount;
}

TOMELET_EXPORT void Debug_SetVar(int32_t kind, const char* name, const char* value,
                                 unsigned char local, unsigned char typeLetter) {
    char letter[2] = {(char)typeLetter, 0};
    char line[4096];
    snprintf(line, sizeof line, "SetVar %d %s=%s %s %s", (int)kind, shown(name), shown(value),
             local ? "local" : "global", letter);
    recordLine(line);
}

TOMELET_EXPORT void Debug_Message(int32_t code, intptr_t value) {
    char line[64];
    snprintf(line, sizeof line, "Message %d %ld", (int)code, (long)value);
    recordLine(line);
}

TOMELET_EXPORT int32_t Debug_ErrorReport(const char* script, const char* message,
                                         const char* runName, unsigned char breakpoint,
                                         int32_t line, unsigned char actionSource) {
    (void)script;
    const int answer = nextAnswer();
    char text[4096];
    snprintf(text, sizeof text, "ErrorReport %s breakpoint=%d line=%d source=%d answer=%d: %s",
             shown(runName), breakpoint, (int)line, actionSource, answer, shown(message));
    recordLine(text);
    return answer;
}

TOMELET_EXPORT void Debug_Stop(void) {
    record("Stop");
}
