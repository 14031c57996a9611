// Placeholder entry point until start-up and shutdown land.
int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;
    return 0;
}
