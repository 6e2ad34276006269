// Placeholder: the terminal adapter arrives with its own change.
int main() { return 0; }
