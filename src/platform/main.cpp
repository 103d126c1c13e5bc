// korvelda: the desk organiser. The terminal backend is not built yet.
#include <cstdio>

int main() {
    std::fputs("korvelda: the terminal backend is not built yet\n", stderr);
    return 1;
}
