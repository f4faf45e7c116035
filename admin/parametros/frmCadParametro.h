#pragma once
#include <QVariant>

#include "core/frmCad_SP.h"

class TFloatEdt;
class TIntegerEdt;

// "Cadastro de Parâmetros": the raw registry of the parameter table, every value column of a row.
class TfrmCadParametro : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadParametro(QWidget *parent = nullptr);

    QLineEdit *EdtNmParametro;
    QLineEdit *EdtVlTexto;
    TFloatEdt *EdtVlReal;
    TIntegerEdt *EdtVlInteiro;
    QLineEdit *EdtVlData;
    QCheckBox *ChbVlBoolean;
    QPlainTextEdit *memVlMemo;
    QPushButton *btnAbrirArquivo;

    // The date typed: Null when its day is blank, invalid when it is no date.
    static QVariant DataDigitada(const QString &texto);
    // The text of a file for the paragraph value, as it is (tags of an HTML file included).
    static QString TextoDoArquivo(const QString &caminho);

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

public slots:
    void tbtGravaClick() override;
    void btnAbrirArquivoClick();

private:
    void preenche(db::StoredProc &sp);
    // A real value shown with two decimals is written back exactly as stored unless it was edited.
    QVariant m_vlRealLido;
    QString m_textoRealLido;
};
