/* A native library for the external-call tests: every argument shape the
   calls support, the callback registration, and initialisation and
   finalisation functions for an extension package. */
#include <stdio.h>
#include <string.h>

double add2(double a, double b) { return a + b; }

double sum16(double a, double b, double c, double d, double e, double f, double g, double h, double i, double j,
             double k, double l, double m, double n, double o, double p) {
    return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p;
}

static char greeting[256];
const char* greet(const char* name) {
    snprintf(greeting, sizeof greeting, "hello %s", name ? name : "(null)");
    return greeting;
}

double text4(const char* a, const char* b, const char* c, const char* d) {
    return (double)(strlen(a) + strlen(b) + strlen(c) + strlen(d));
}

double mixed(double times, const char* text) { return times * (double)strlen(text); }

double nothing(void) { return 42; }

typedef struct {
    const char* key;
    double real;
    const char* text;
} NamedValue;
typedef void* (*PostEvent)(int map, int event);
typedef int (*CreateMap)(int n, const NamedValue* entries);
typedef int (*AddReal)(int map, const char* key, double value);
typedef int (*AddText)(int map, const char* key, const char* value);
static PostEvent post;
static CreateMap create;
static AddReal addReal;
static AddText addText;

void RegisterCallbacks(void* a, void* b, void* c, void* d) {
    post = (PostEvent)a;
    create = (CreateMap)b;
    addReal = (AddReal)c;
    addText = (AddText)d;
}

double fire(double value) {
    if (!post) return -1;
    int map = create(0, 0);
    addReal(map, "value", value);
    addText(map, "from", "library");
    post(map, 70);
    return map;
}

static double initialised;
double ext_init(void) { initialised += 1; return 0; }
double ext_final(void) { initialised += 10; return 0; }
double ext_state(void) { return initialised; }
