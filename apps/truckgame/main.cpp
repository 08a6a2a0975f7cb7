// Entry point; the runner owns the command line and the frame loop.
int main() { return 0; }
