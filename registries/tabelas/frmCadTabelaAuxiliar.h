#pragma once
#include "core/frmCad_SP.h"

struct TTabelaAuxiliar;

// Registration window of a small lookup table: a described screen with a name, optional flags and an
// optional memo, and, when the table has one, the duplicate-name rule checked before the save.
class TfrmCadTabelaAuxiliar : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTabelaAuxiliar(QWidget *parent = nullptr);

    QLineEdit *EdtNome = nullptr;
    QPlainTextEdit *MemoDescricao = nullptr;

    void SetFields() override;

public slots:
    void tbtGravaClick() override;

protected:
    // The table, its key and name columns, the name's caption, the three procedures.
    void Configura(const QString &tabela, const QString &chave, const QString &nome, const QString &rotuloNome,
                   const QString &spi, const QString &spu, const QString &spd);
    // The same with the procedures named after the table (see TfrmCad_SP::DescreveTabela).
    void Configura(const QString &tabela, const QString &chave, const QString &nome, const QString &rotuloNome);
    // A search of `coluna` (the name when empty) by an accent-blind like of the typed text.
    void AdicionaBuscaSemAcento(const QString &titulo, const QString &coluna = QString());
    QCheckBox *AdicionaFlag(const QString &campo, const QString &rotulo, const QString &nota = QString());
    void AdicionaMemo(const QString &campo, const QString &rotulo);
    void DescreveNome(const QString &nome, const QString &rotuloNome);

    QString NomeCampo;
    const TTabelaAuxiliar *Unico = nullptr;   // duplicate-name rule, when the table has one
    QString nmCarregado;              // the name as loaded, for the duplicate check
};
