#pragma once
#include <QVariant>

#include "core/CadastroDescrito.h"
#include "core/ui/DataEdt.h"

class TFloatEdt;
class TIntegerEdt;

// "Cadastro de Parâmetros": the raw registry of the parameter table, every value column of a row.
class TfrmCadParametro : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadParametro(QWidget *parent = nullptr);

    QLineEdit *EdtNmParametro;
    QLineEdit *EdtVlTexto;
    TFloatEdt *EdtVlReal;
    TIntegerEdt *EdtVlInteiro;
    TDataEdt *EdtVlData;
    QCheckBox *ChbVlBoolean;
    QPlainTextEdit *memVlMemo;
    QPushButton *btnAbrirArquivo;

    // The text of a file for the paragraph value, as it is (tags of an HTML file included).
    static QString TextoDoArquivo(const QString &caminho);

    void SetInsert() override;
    void SetUpdate() override;
    void SetFields() override;

public slots:
    void btnAbrirArquivoClick();

protected:
    QVariant ValorDoCampo(const CampoCadastro &c) const override;

private:
    // A real value shown with two decimals is written back exactly as stored unless it was edited.
    QVariant m_vlRealLido;
    QString m_textoRealLido;
};
