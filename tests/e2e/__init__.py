"""The end-to-end table of the three programs and its one runner."""
