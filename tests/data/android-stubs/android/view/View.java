package android.view;

import android.content.Context;

public class View {
    public static final int SCROLLBARS_INSIDE_OVERLAY = 0;
    public View(Context context) {}
    public void setScrollBarStyle(int style) {}
    public void setPadding(int left, int top, int right, int bottom) {}
    public void setBackgroundColor(int color) {}
    public void setContentDescription(CharSequence description) {}  // API 4
    public void setOnClickListener(OnClickListener listener) {}
    public ViewGroup.LayoutParams getLayoutParams() { return null; }
    public void setLayoutParams(ViewGroup.LayoutParams params) {}
    public interface OnClickListener {
        void onClick(View v);
    }
    public void setOnApplyWindowInsetsListener(OnApplyWindowInsetsListener listener) {}  // API 20
    public interface OnApplyWindowInsetsListener {  // API 20
        WindowInsets onApplyWindowInsets(View v, WindowInsets insets);  // API 20
    }  // API 20
}
