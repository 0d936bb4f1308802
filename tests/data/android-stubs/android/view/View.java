package android.view;

import android.content.Context;

public class View {
    public static final int SCROLLBARS_INSIDE_OVERLAY = 0;
    public View(Context context) {}
    public void setScrollBarStyle(int style) {}
}
