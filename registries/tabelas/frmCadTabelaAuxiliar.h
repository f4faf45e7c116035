#pragma once
#include "core/frmCad_SP.h"
#include <QList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QFormLayout;
struct TTabelaAuxiliar;

// Registration window of a small lookup table: a name, optional flags and an optional memo, written
// through its insert/update/delete procedures. Each lookup screen configures one in its constructor.
class TfrmCadTabelaAuxiliar : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTabelaAuxiliar(QWidget *parent = nullptr);

    QLineEdit *EdtNome = nullptr;
    QPlainTextEdit *MemoDescricao = nullptr;

    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

public slots:
    void tbtGravaClick() override;

protected:
    struct Coluna { QString campo, titulo; int largura; int formato; };
    struct Busca { QString titulo; QString condicao; };   // condição com :texto (já entre %)

    // The table, its key and name columns, the name's caption and width, the three procedures.
    void Configura(const QString &tabela, const QString &chave, const QString &nome, const QString &rotuloNome,
                   int tamanhoNome, const QString &spi, const QString &spu, const QString &spd);
    QCheckBox *AdicionaFlag(const QString &campo, const QString &rotulo, const QString &nota = QString());
    void AdicionaMemo(const QString &campo, const QString &rotulo);
    // The screen's own code or, for a screen without codes, its menu code on every button.
    void DefineCodigos(int tela, int inclui, int altera, int exclui);

    // Row condition of a search item; params receives its values.
    virtual QString CondicaoBusca(int item, const QString &texto, QVariantMap &params);
    virtual QString FiltroFixo(QVariantMap &) { return QString(); }
    virtual QVariant NomeParaGravar() const;

    QString Tabela, ChaveCampo, NomeCampo;
    QString Ordem;
    QStringList ColunasExtras;        // further select-list items (display columns)
    int Limite = 100;                 // rows read when not searching; 0 = no limit
    bool FiltraSempre = false;        // the search text filters the list in browse mode too
    QList<Busca> Buscas;
    QList<Coluna> Colunas;
    QList<QPair<QString, QCheckBox *>> Flags;
    QString MemoCampo;
    const TTabelaAuxiliar *Unico = nullptr;   // duplicate-name rule, when the table has one
    QString nmCarregado;              // the name as loaded, for the duplicate check
    QFormLayout *Formulario = nullptr;
};
