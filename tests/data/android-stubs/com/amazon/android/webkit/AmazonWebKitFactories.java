package com.amazon.android.webkit;

public final class AmazonWebKitFactories {
    private AmazonWebKitFactories() {}
    public static AmazonWebKitFactory getDefaultFactory() { return null; }
}
