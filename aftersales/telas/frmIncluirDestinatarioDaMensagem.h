#pragma once
// "Incluir Vevev ou Usuário": picks the recipients of a notice among user groups, users or the branches
// of administrative branches; the caller reads the kind chosen and the checked keys after OK.
#include "core/frmSimples.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class TfrmIncluirDestinatarioDaMensagem : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmIncluirDestinatarioDaMensagem(QWidget *parent = nullptr);

    enum Tipo { Vevev, Usuario, Filial };

    QRadioButton *rbVevev, *rbUsuario, *rbFilial;
    QLineEdit *edtLocalizar;
    QPushButton *btnLocalizar, *btnIncluir;
    QTreeWidget *lsvLista;
    QCheckBox *chkMarcaTodos;
    QLabel *imgTipo;

    Tipo TipoEscolhido() const;
    QList<int> Chaves() const;   // the checked items' keys, in list order

    void btnLocalizarClick();
    void btnIncluirClick();

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    void LocalizaGrupos();
    void LocalizaUsuarios();
    void LocalizaFiliais();
    void Preenche(const QString &sql, const QString &chave, const QString &texto);
};
