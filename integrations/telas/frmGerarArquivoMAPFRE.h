#pragma once
// The screens that record an insurer file and write it ("Gerar Arquivo NEW", "Gerar Arquivo PAG"): a heading,
// the competence and the file's own fields, client and plan, the buttons "Gerar Arquivo", "Salvar" and
// "Excluir Arquivo", and the list of the files generated. A screen adds its fields to Formulario between
// the competence and the client, calls Completa, and gives the generation, the writing and the deletion.
#include "core/frmSimples.h"

#include <functional>
#include <initializer_list>
#include <QList>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

class TfrmGerarArquivoMAPFRE : public TfrmSimples {
    Q_OBJECT
public:
    // A column of the generated files' list: its caption and the field it shows (a date as dd/MM/yyyy).
    struct TColuna {
        QString titulo;
        const char *campo;
        bool data = false;
    };

    // A screen's constructor applies its registered metadata (AplicaMetadados) first: only there is its own
    // class known.
    TfrmGerarArquivoMAPFRE(const char *nome, const QString &titulo, const QString &cabecalho, QWidget *parent);

    QLineEdit *edtCompetencia, *edtCliente = nullptr, *edtPlano = nullptr;
    QPushButton *btnGerarArquivo = nullptr, *btnSalvar = nullptr, *btnExcluirArquivo = nullptr;
    QTreeWidget *lsvArquivos = nullptr;
    // The folder the file goes to; false when the user gives up. Tests put their own here.
    std::function<bool(QString &)> PedePasta;

    virtual void btnGerarArquivoClick() = 0;
    // Asks the chosen file's folder and writes the file there.
    void btnSalvarClick();
    // Deletes the chosen file once confirmed.
    void btnExcluirArquivoClick();
    void MontaLista();

protected:
    void FormShow() override;

    // Lays the client and plan, the buttons, what goes between them and the list (`sobBotoes`), and the list
    // of the files from `sql` (idArquivo and the columns' fields).
    void Completa(std::initializer_list<QWidget *> sobBotoes, const QString &sql, const QList<TColuna> &colunas, int altura);
    // Writes the file `id` into `pasta`.
    virtual void Salva(int id, const QString &pasta) = 0;
    virtual void Exclui(int id) = 0;

    QVBoxLayout *Layout;
    QFormLayout *Formulario;
    // The field focused when the screen shows.
    QWidget *PrimeiroCampo = nullptr;

private:
    QString SqlDaLista;
    QList<TColuna> Colunas;
};
