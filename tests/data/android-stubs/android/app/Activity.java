package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.Menu;
import android.view.MenuInflater;
import android.view.MenuItem;
import android.view.View;
import android.view.Window;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onSaveInstanceState(Bundle outState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    protected void onActivityResult(int requestCode, int resultCode, Intent data) {}
    public final boolean requestWindowFeature(int featureId) { return true; }
    public void setContentView(int layoutResID) {}
    public View findViewById(int id) { return null; }
    public Window getWindow() { return null; }
    public MenuInflater getMenuInflater() { return new MenuInflater(this); }
    public boolean onCreateOptionsMenu(Menu menu) { return true; }
    public boolean onPrepareOptionsMenu(Menu menu) { return true; }
    public boolean onOptionsItemSelected(MenuItem item) { return false; }
    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }
    public void startActivity(Intent intent) {}
    public void startActivityForResult(Intent intent, int requestCode) {}
    public android.window.OnBackInvokedDispatcher getOnBackInvokedDispatcher() { return null; }  // API 33
    public void openOptionsMenu() {}
    public void finish() {}
}
