"""Builds the world asset, the character prefabs and their animation controllers."""
