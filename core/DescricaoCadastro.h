#pragma once
#include <QList>
#include <QString>

class QToolButton;
class QWidget;

// Kinds of control a described registry screen puts on its data page.
enum class TipoCampo {
    Texto,      // QLineEdit
    Memo,       // QPlainTextEdit
    Inteiro,    // QSpinBox
    Marca,      // QCheckBox (the caption is the box's own)
    Lista,      // QComboBox of keys and texts
    Data,       // TDataEdt (dd/mm/yyyy); empty is written as null, a text that is no date stops the save
    Dinheiro,   // TFloatEdt of two decimals, written as an exact amount (util::Dinheiro)
    Escolha,    // TEscolhaCadastro: key picked in another registry, shown by its text
    Sistema,    // no control: the row's "fixed by the system" flag, which refuses altering and deleting it
    Numero      // TIntegerEdt: a whole number of any sign and size (a code, a raw value)
};

// A field of a described registry screen: the control on the data page, the column it is read from
// and the procedure parameter it is written to.
struct CampoCadastro {
    TipoCampo tipo = TipoCampo::Texto;
    QString coluna;            // column of the list query (and of the main table)
    QString rotulo;            // caption on the data page
    QString parametro;         // parameter of the insert and update procedures; empty: not written
    QString obrigatorio;       // message shown when it is left empty at save; empty: optional
    bool maiusculas = false;   // typed text turned to capitals
    bool nuloSeVazio = false;  // an empty text, or the list's entry 0, is written as null
    bool apara = false;        // the text is trimmed when loaded and when saved
    int tamanho = 0;           // longest text the column takes (read from the column; 0: unlimited)
    QString mascara;           // input mask of a text field (its length is the mask's)
    bool soDigitos = false;    // only the digits of the text are written (masked numbers)
    QString listaSql;          // list: query giving "chave" and "texto"
    QString listaVazio;        // list: the entry with key 0 ("- nenhum -"); empty: none
    QString cadastro;          // list: class of the registry its "..." button opens as a picker
    QString dependeDe;         // list: column of the field whose current value the query takes (as :column)
    bool nadaAoIncluir = false; // list without an empty entry: a new record starts with nothing chosen
    QString textoSql;          // picked key: query giving "texto" of the key :chave
    QString fixoAltera;        // system flag: message refusing to alter a fixed row
    QString fixoExclui;        // system flag: message refusing to delete a fixed row
    QToolButton *botao = nullptr;
    QWidget *controle = nullptr;
};

// A column of the list page's grid.
struct ColunaCadastro {
    QString campo, titulo;
    int largura = 100;
    int formato = 0;           // TFormatoColunaDbGrid
};

// A search of the list page: its caption in "Localizar por" and its row condition, in which :texto is
// the typed text already wrapped in % for a like.
struct BuscaCadastro {
    QString titulo;
    QString condicao;
};
