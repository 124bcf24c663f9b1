// Keeps the shell library non-empty while the window layer has no source of its own.
